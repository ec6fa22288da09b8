/*
 * Draw rebuilds the draw list, sets the shared GL state and walks the canvases in list order,
 * choosing a matrix and depth mode for each. DrawCanvas uploads a canvas's arrays if their
 * revision changed and issues one draw call per non-empty batch. Buffers are created on first use
 * and marked when drawn, and a sweep at the end of Draw frees the unmarked ones. All of this, the
 * destructor included, needs the GL context current.
 */
#include "engine/backend/UiRenderer.h"

#include <cstddef>

#include "engine/backend/GpuResources.h"
#include "engine/backend/Renderer.h"

namespace engine {
namespace {
// The attribute locations 0, 1 and 2 must match those set up in BuffersFor.
const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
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
const char* kFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";
}  // namespace

bool UiRenderer::Init(std::string* error) { return program_.Build(kVertex, kFragment, error); }

UiRenderer::~UiRenderer() {
  for (auto& [id, b] : buffers_) Release(b);
}

// A new entry has vao 0, which triggers creation here. Its revision of 0 then makes DrawCanvas
// upload for any canvas whose revision is not 0.
UiRenderer::CanvasBuffers& UiRenderer::BuffersFor(int canvasId) {
  CanvasBuffers& b = buffers_[canvasId];
  if (b.vao) return b;
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vbo);
  glGenBuffers(1, &b.ibo);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  // The vertex array records this index buffer binding, so it must be made while the array is
  // bound; DrawCanvas relies on it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  const GLsizei stride = sizeof(UiDrawVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiDrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiDrawVertex, uv)));
  glEnableVertexAttribArray(2);
  // Colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(UiDrawVertex, color)));
  return b;
}

void UiRenderer::Release(CanvasBuffers& b) {
  if (b.ibo) glDeleteBuffers(1, &b.ibo);
  if (b.vbo) glDeleteBuffers(1, &b.vbo);
  if (b.vao) glDeleteVertexArrays(1, &b.vao);
  b = {};
}

// The lambda keeps both objects by address, so both must be alive whenever the pass runs.
void UiRenderer::AttachTo(Renderer& renderer) {
  renderer.SetUiPass([this, &renderer](int w, int h) { Draw(renderer.resources(), w, h); });
}

void UiRenderer::Draw(GpuResources& resources, int width, int height) {
  list_.Build();
  drawCalls_ = 0;
  uploads_ = 0;
  for (auto& [id, b] : buffers_) b.used = false;
  if (!list_.canvases().empty()) {
    program_.Use();
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE for the source so that coverage adds up: 0.5 over 0.5 gives 0.75, where
    // GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // World canvases are tested against the scene's depth but write none, so transparent parts of
    // a glyph cannot hide what is drawn later.
    glDepthMask(GL_FALSE);
    const Matrix4x4 screen =
        Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    for (const UiCanvasDraw& canvas : list_.canvases()) {
      if (canvas.vertices.empty()) continue;
      if (canvas.overlay) {
        glDisable(GL_DEPTH_TEST);
        program_.Set("uViewProjection", screen);
      } else {
        Camera* cam = canvas.camera.get();
        // A canvas skipped here is not marked used, so the sweep below frees its buffers.
        if (!cam) continue;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        program_.Set("uViewProjection", cam->projectionMatrix() * cam->worldToCameraMatrix());
      }
      DrawCanvas(canvas, resources);
    }
    glDisable(GL_DEPTH_TEST);
    // Depth writes must come back on, because clearing the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }
  // Buffers of canvases that drew nothing this frame go; they come back when needed.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.used) {
      ++it;
    } else {
      Release(it->second);
      it = buffers_.erase(it);
    }
  }
}

void UiRenderer::DrawCanvas(const UiCanvasDraw& canvas, GpuResources& resources) {
  CanvasBuffers& b = BuffersFor(canvas.canvas ? canvas.canvas->GetInstanceID() : 0);
  b.used = true;
  glBindVertexArray(b.vao);
  if (b.revision != canvas.revision) {
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(canvas.vertices.size() * sizeof(UiDrawVertex)),
                 canvas.vertices.data(), GL_STREAM_DRAW);
    // No bind is needed for the index buffer, as binding the vertex array restored it;
    // GL_ARRAY_BUFFER is not part of that state.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(canvas.indices.size() * sizeof(uint32_t)),
                 canvas.indices.data(), GL_STREAM_DRAW);
    b.revision = canvas.revision;
    ++uploads_;
  }
  for (const UiDrawBatch& batch : canvas.batches) {
    if (batch.indexCount == 0) continue;
    glBindTexture(GL_TEXTURE_2D, resources.Get(batch.texture));
    // The last argument is a byte offset into the index buffer: firstIndex 6 starts at byte 24.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
    ++drawCalls_;
  }
}

}  // namespace engine
