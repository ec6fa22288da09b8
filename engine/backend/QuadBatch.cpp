/*
 * Collects coloured, textured triangles on the CPU between Begin and End, then uploads them as one
 * vertex buffer and issues a draw for each run of vertices sharing a texture. Both Add methods go
 * through Push, which extends the current run or opens a new one, so submission order is kept.
 * Init must succeed before End draws, and blend and depth state are whatever the caller has set.
 */
#include "engine/backend/QuadBatch.h"

#include "engine/backend/GpuResources.h"

namespace engine {

namespace {
// Maps pixels to clip space: on a screen 800 pixels wide, x = 200 becomes 200 / 800 * 2 - 1 =
// -0.5.
const char* kVS = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kFS = R"(in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUV); }
)";
// Floats per vertex: position 2, uv 2, colour 4. Init's offsets and the order in Push must agree
// with it.
constexpr int kFloats = 8;
}  // namespace

bool QuadBatch::Init(std::string* error) {
  std::string why;
  if (!program_.Build(kVS, kFS, &why)) {
    if (error) *error = "quad batch: " + why;
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

// Needs the GL context to be current. Both names stay 0 if Init failed and are then skipped.
QuadBatch::~QuadBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Begin(int width, int height) {
  // At least 1, because the vertex shader divides by the size.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  data_.clear();
  runs_.clear();
}

void QuadBatch::Push(const QuadVertex& v, const Texture2D* texture) {
  // Only the last run is compared, so textures A, B, A make three runs; joining the two A runs
  // would change what covers what.
  if (runs_.empty() || runs_.back().texture != texture)
    runs_.push_back({texture, data_.size() / kFloats, 0});
  data_.insert(data_.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g,
                             v.color.b, v.color.a});
  ++runs_.back().count;
}

void QuadBatch::AddQuad(const Rect& r, Color c, const Texture2D* texture, Rect uv) {
  QuadVertex v00{{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c},
      v01{{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c};
  QuadVertex v11{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c},
      v10{{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c};
  for (const QuadVertex* v : {&v00, &v01, &v11, &v00, &v11, &v10}) Push(*v, texture);
}

void QuadBatch::AddTriangles(const std::vector<QuadVertex>& vertices,
                             const std::vector<int>& indices, const Texture2D* texture) {
  auto valid = [&](int idx) { return idx >= 0 && static_cast<size_t>(idx) < vertices.size(); };
  // One or two leftover indices are ignored: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (!valid(indices[i]) || !valid(indices[i + 1]) || !valid(indices[i + 2]))
      continue;  // dropped
    for (size_t k = 0; k < 3; ++k) Push(vertices[static_cast<size_t>(indices[i + k])], texture);
  }
}

int QuadBatch::End(GpuResources& resources) {
  if (data_.empty()) return 0;
  program_.Use();
  glUniform2f(program_.Location("uScreen"), static_cast<float>(width_),
              static_cast<float>(height_));
  program_.Set("uTex", 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  int calls = 0;
  for (const Run& r : runs_) {
    if (r.count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, resources.Get(r.texture));
    // first counts vertices, not floats: after one quad, 48 / kFloats starts the next run at 6.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

}  // namespace engine
