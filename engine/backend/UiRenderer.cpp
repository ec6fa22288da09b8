#include "engine/backend/UiRenderer.h"

#include <cstddef>

#include "engine/backend/GpuResources.h"
#include "engine/backend/Renderer.h"

namespace engine {
namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";
}  // namespace

bool UiRenderer::Init(std::string* error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(UiDrawVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiDrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiDrawVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiDrawVertex, color)));
  glBindVertexArray(0);
  return true;
}

UiRenderer::~UiRenderer() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::AttachTo(Renderer& renderer) {
  renderer.SetUiPass([this, &renderer](int w, int h) { Draw(renderer.resources(), w, h); });
}

void UiRenderer::Draw(GpuResources& resources, int width, int height) {
  list_.Build();
  drawCalls_ = 0;
  if (list_.canvases().empty()) return;
  program_.Use();
  program_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  const Matrix4x4 screen = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  for (const UiCanvasDraw& canvas : list_.canvases()) {
    if (canvas.vertices.empty()) continue;
    if (canvas.overlay) {
      glDisable(GL_DEPTH_TEST);
      program_.Set("uViewProjection", screen);
    } else {
      Camera* cam = canvas.camera.get();
      if (!cam) continue;
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      program_.Set("uViewProjection", cam->projectionMatrix() * cam->worldToCameraMatrix());
    }
    DrawCanvas(canvas, resources);
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void UiRenderer::DrawCanvas(const UiCanvasDraw& canvas, GpuResources& resources) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.vertices.size() * sizeof(UiDrawVertex)),
               canvas.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.indices.size() * sizeof(uint32_t)),
               canvas.indices.data(), GL_STREAM_DRAW);
  for (const UiDrawBatch& batch : canvas.batches) {
    if (batch.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, resources.Get(batch.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
    ++drawCalls_;
  }
}

}  // namespace engine
