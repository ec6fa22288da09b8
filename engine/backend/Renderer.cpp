/*
 * Draws the scene once per camera and then hands the target to the UI pass. RenderCamera sets
 * view_ and proj_, culls and sorts the mesh renderers into opaque and additive lists, and calls
 * DrawMeshes, DrawParticles and DrawGizmos, which read those two matrices and rely on the blend,
 * depth and cull state set just before them. Meshes are drawn from the buffers held in resources_,
 * while particles and gizmo lines are rebuilt on the CPU and sent through StreamDraw. Unused GPU
 * copies are collected once, after the last draw of the frame.
 */
#include "engine/backend/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/GraphicsContext.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// Shaders

const char* kMeshVS = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel, uView, uProj, uNormalMat;
uniform vec4 uST;
out vec3 vNormal;
out vec2 vUV;
out float vDepth;
void main() {
  vec4 v = uView * (uModel * vec4(aPos, 1.0));
  vNormal = mat3(uNormalMat) * aNormal;
  vUV = aUV * uST.xy + uST.zw;
  vDepth = -v.z;
  gl_Position = uProj * v;
}
)";

// uMode: 0 lit, 1 unlit, 2 additive (premultiplied for ONE/ONE blending, fog fades it out).
const char* kMeshFS = R"(in vec3 vNormal;
in vec2 vUV;
in float vDepth;
uniform int uMode;
uniform vec4 uColor, uEmission;
uniform sampler2D uMainTex;
uniform vec3 uLightDir, uLightColor, uAmbient;
uniform int uFogMode;
uniform vec3 uFogParams;  // linear start, linear end, density
uniform vec3 uFogColor;
out vec4 fragColor;
float FogFactor() {
  if (uFogMode == 0) return 1.0;
  if (uFogMode == 1) {
    float span = uFogParams.y - uFogParams.x;
    if (span <= 0.0) return vDepth < uFogParams.y ? 1.0 : 0.0;
    return clamp((uFogParams.y - vDepth) / span, 0.0, 1.0);
  }
  float d = uFogParams.z * vDepth;
  return clamp(uFogMode == 2 ? exp(-d) : exp(-d * d), 0.0, 1.0);
}
void main() {
  vec4 base = uColor * texture(uMainTex, vUV);
  float fog = FogFactor();
  if (uMode == 2) {
    fragColor = vec4(base.rgb * base.a * fog, 1.0);
    return;
  }
  vec3 c = base.rgb;
  if (uMode == 0) {
    float len = length(vNormal);
    float ndl = len > 1e-6 ? max(dot(vNormal / len, -uLightDir), 0.0) : 0.0;
    c = base.rgb * (uAmbient + uLightColor * ndl) + uEmission.rgb;
  }
  fragColor = vec4(mix(uFogColor, c, fog), base.a);
}
)";

// Positions arrive in world space, so there is no model matrix; the callers of StreamDraw place
// their vertices themselves.
const char* kColorVS = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUV;
void main() {
  vColor = aColor;
  vUV = aUV;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// With uPremultiply at 1 the alpha is folded into the colour, because ONE/ONE blending ignores
// source alpha: colour 0.8 at alpha 0.25 adds 0.2.
const char* kColorFS = R"(in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTex;
uniform int uPremultiply;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUV);
  fragColor = uPremultiply == 1 ? vec4(c.rgb * c.a, 1.0) : c;
}
)";

// PushVertex writes in this order and Create sets attribute offsets 0, 3 and 7 floats to match;
// all three must change together.
constexpr int kStreamFloats = 9;  // position 3, colour 4, uv 2

// ---------------------------------------------------------------------------------------------
// Helpers

struct Plane {
  // A point p is on the inner side when Dot(n, p) + d >= 0. n is not unit length, so that sum is a
  // distance scaled by n's magnitude.
  Vector3 n;
  float d;
};

// Frustum planes of a view-projection matrix, pointing inwards.
void FrustumPlanes(const Matrix4x4& vp, Plane out[6]) {
  // The matrix is indexed column first, so a row is gathered across the four columns.
  auto row = [&](int r) { return Vector4(vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]); };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Clip space keeps -w <= x <= w, and likewise for y and z, so each bound is row 3 plus or minus
  // another row. A point with clip x = 3 and w = 2 gives 2 - 3 = -1 for r3 - r0 and lies outside
  // that plane.
  Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) out[i] = {{p[i].x, p[i].y, p[i].z}, p[i].w};
}

// Tests the sphere against each plane and rejects it only when it lies wholly behind one. The
// radius is scaled by the normal's length because the planes aren't normalised: with length 2 and
// r = 3 the limit is -6. A sphere near a frustum corner can pass while still being out of view,
// which costs a draw but never drops a visible mesh.
bool SphereVisible(const Plane planes[6], Vector3 c, float r) {
  for (int i = 0; i < 6; ++i)
    if (Vector3::Dot(planes[i].n, c) + planes[i].d < -r * planes[i].n.magnitude()) return false;
  return true;
}

void PushVertex(std::vector<float>& v, Vector3 p, Color c, float u, float t) {
  v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, t});
}

void PushLine(std::vector<float>& v, Vector3 a, Vector3 b, Color c) {
  PushVertex(v, a, c, 0.5f, 0.5f);
  PushVertex(v, b, c, 0.5f, 0.5f);
}

// The numbers must match the uFogMode branches in kMeshFS, where 0 means no fog.
int FogModeUniform() {
  if (!RenderSettings::fog) return 0;
  switch (RenderSettings::fogMode) {
    case FogMode::Linear:
      return 1;
    case FogMode::Exponential:
      return 2;
    case FogMode::ExponentialSquared:
      return 3;
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

struct Renderer::DrawItem {
  // Borrowed pointers: items live only within one RenderCamera call, which must not outlast the
  // meshes and materials they name.
  const Mesh* mesh;
  int subMesh;
  const Material* material;
  Matrix4x4 model;
  float depth;  // view depth of the bounds' centre, for back-to-front sorting
};

// Builds both programs first, so a failure returns before any stream buffer exists and the
// destructor finds zero names. The constructor is private, which rules out std::make_unique here.
std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer());
  std::string why;
  if (!r->meshProgram_.Build(kMeshVS, kMeshFS, &why) ||
      !r->colorProgram_.Build(kColorVS, kColorFS, &why)) {
    if (error) *error = "renderer: " + why;
    return nullptr;
  }
  glGenVertexArrays(1, &r->streamVao_);
  glGenBuffers(1, &r->streamVbo_);
  glBindVertexArray(r->streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, r->streamVbo_);
  const GLsizei stride = kStreamFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  // The VAO remembers these pointers along with the buffer bound now, so StreamDraw only has to
  // bind the VAO and refill that same buffer.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(7 * sizeof(float)));
  glBindVertexArray(0);
  r->gizmoSphere_ = Primitives::Sphere(1.0f, 16, 8);
  r->gizmoCube_ = Primitives::Cube(1.0f);
  r->meshProgram_.Use();
  // Sampler uniforms keep their value in the program, so setting unit 0 once is enough; the draw
  // methods bind their textures to that unit.
  r->meshProgram_.Set("uMainTex", 0);
  r->colorProgram_.Use();
  r->colorProgram_.Set("uTex", 0);
  return r;
}

Renderer::~Renderer() {
  // The hook captures this, so it has to go before the object does. The GL context must still be
  // current for the deletes below.
  DetachFromRuntime();
  if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
  if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
}

// Attaching again replaces the earlier hook instead of drawing twice per frame. The hook holds the
// context by reference, so the context must outlive it or DetachFromRuntime must be called first.
void Renderer::AttachToRuntime(GraphicsContext& context, bool present) {
  DetachFromRuntime();
  Runtime::Instance().AddHook(Runtime::Phase::Render, this, [this, &context, present] {
    Render(context);
    if (present) context.Present();
  });
  attached_ = true;
}

void Renderer::DetachFromRuntime() {
  // Makes a second call harmless, which AttachToRuntime and the destructor depend on.
  if (!attached_) return;
  Runtime::Instance().RemoveHook(Runtime::Phase::Render, this);
  attached_ = false;
}

// ---------------------------------------------------------------------------------------------
// Frame

void Renderer::Render(GraphicsContext& context) {
  context.MakeCurrent();
  Render(context.framebuffer(), context.width(), context.height());
}

// Expects the GL context to be current already; the overload above sees to that. The statistics
// restart here and then add up over the cameras, so a mesh seen by two cameras counts twice.
void Renderer::Render(unsigned framebuffer, int width, int height) {
  stats_ = {};
  Input::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  auto cameras = Camera::allCameras();
  if (cameras.empty()) {
    // Nothing looks at the scene: show black rather than last frame's leftovers.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* cam : cameras) RenderCamera(*cam, width, height);

  // The last camera may have left a smaller viewport and a scissor box, which would squeeze and
  // clip the UI.
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (uiPass_) uiPass_(width, height);
  glBindVertexArray(0);
  // Runs after the draws because Collect frees GPU copies, while DrawMeshes keeps pointers to them
  // between items.
  resources_.Collect();
}

void Renderer::RenderCamera(Camera& cam, int width, int height) {
  ++stats_.cameras;
  Rect pr = cam.pixelRect();
  GLint x = static_cast<GLint>(std::lround(pr.x)), y = static_cast<GLint>(std::lround(pr.y));
  GLsizei w = static_cast<GLsizei>(std::lround(pr.width)),
          h = static_cast<GLsizei>(std::lround(pr.height));
  // Position and size are rounded separately and may overshoot by a pixel: on a target 1281 wide,
  // a right half with x = 640.5 and width 640.5 rounds to 641 and 641, and is cut to 1281 - 641 =
  // 640.
  w = std::min(w, width - x);
  h = std::min(h, height - y);
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor box, so this keeps one camera's clear out
  // of another's area.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  // glClear leaves depth untouched while depth writes are masked off, so the mask must be on
  // before clearing.
  glDepthMask(GL_TRUE);
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  view_ = cam.worldToCameraMatrix();
  proj_ = cam.projectionMatrix();
  Plane planes[6];
  // The planes come out in world space because the product includes the view matrix, so world
  // bounds can be tested directly.
  FrustumPlanes(proj_ * view_, planes);

  std::vector<DrawItem> opaque, additive;
  for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
    const Mesh* mesh = r->mesh();
    if (!mesh || mesh->vertexCount() == 0) continue;
    Matrix4x4 model = r->transform()->localToWorldMatrix();
    Bounds wb = mesh->bounds().Transformed(model);
    // The length of the half-extents is the radius of a sphere around the whole box: extents (1,
    // 2, 2) give 3.
    if (!SphereVisible(planes, wb.center, wb.extents.magnitude())) {
      ++stats_.culled;
      continue;
    }
    // The camera looks along negative z in view space, so the sign flip makes depth grow with
    // distance, as vDepth does in the shader.
    float depth = -view_.MultiplyPoint3x4(wb.center).z;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const Material* m = r->MaterialForSubMesh(s);
      // Submeshes without a material or triangles make no item. One renderer can feed both lists,
      // since the choice is made per submesh.
      if (!m || mesh->GetTriangles(s).empty()) continue;
      (m->shader == ShaderKind::Additive ? additive : opaque).push_back({mesh, s, m, model, depth});
    }
  }

  // Opaque: sorted so consecutive draws share material and mesh state.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    // The queue comes first because it fixes the draw order; the pointer comparisons after it have
    // no meaning of their own and just put equal materials, then equal meshes, side by side.
    if (a.material->renderQueue != b.material->renderQueue)
      return a.material->renderQueue < b.material->renderQueue;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
  });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // corners clockwise on screen face the viewer
  glDisable(GL_BLEND);
  DrawMeshes(opaque, cam, false);

  // Additive: no depth writes, back to front.
  std::sort(additive.begin(), additive.end(), [](const DrawItem& a, const DrawItem& b) {
    // Queue still outranks depth, so a far item in a higher queue is drawn after a near one in a
    // lower queue.
    if (a.material->renderQueue != b.material->renderQueue)
      return a.material->renderQueue < b.material->renderQueue;
    return a.depth > b.depth;
  });
  // Additive surfaces are still hidden by opaque ones through the depth test, but without writes
  // they don't hide each other or the particles.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  DrawMeshes(additive, cam, true);
  // DrawParticles inherits blending on, depth writes off and now culling off; it sets only the
  // blend function itself.
  glDisable(GL_CULL_FACE);
  DrawParticles(cam);
  // Gizmos write depth, so the mask is restored before them.
  glDepthMask(GL_TRUE);
  if (showGizmos) DrawGizmos();
  glDisable(GL_BLEND);
}

// Sets the values shared by a whole mesh pass; p must be the program in use. With no main light
// the colour is black, so lit surfaces get ambient and emission only, and the direction is just a
// valid filler.
void Renderer::SetFrameUniforms(GLProgram& p, const Camera& cam) {
  (void)cam;
  p.Set("uView", view_);
  p.Set("uProj", proj_);
  const Light* light = Light::main();
  Vector3 dir = light ? light->direction() : Vector3::down();
  Color lc = light ? light->color * light->intensity : Color(0, 0, 0, 0);
  p.Set("uLightDir", dir);
  p.Set("uLightColor", Vector3(lc.r, lc.g, lc.b));
  Color amb = RenderSettings::ambientLight;
  p.Set("uAmbient", Vector3(amb.r, amb.g, amb.b));
  p.Set("uFogMode", FogModeUniform());
  p.Set("uFogParams", Vector3(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                              RenderSettings::fogDensity));
  Color fc = RenderSettings::fogColor;
  p.Set("uFogColor", Vector3(fc.r, fc.g, fc.b));
}

// Draws the items in the order given, changing material or mesh state only when the pointer
// differs from the previous item's. Both trackers start at null, so the first item sets
// everything. The blend, depth and cull state comes from RenderCamera.
void Renderer::DrawMeshes(std::vector<DrawItem>& items, const Camera& cam, bool additive) {
  if (items.empty()) return;
  meshProgram_.Use();
  SetFrameUniforms(meshProgram_, cam);
  glActiveTexture(GL_TEXTURE0);
  const Material* lastMaterial = nullptr;
  const Mesh* lastMesh = nullptr;
  const GpuMesh* gpu = nullptr;
  for (const DrawItem& it : items) {
    if (it.material != lastMaterial) {
      const Material& m = *it.material;
      int mode = additive ? 2 : (m.shader == ShaderKind::Lit ? 0 : 1);
      meshProgram_.Set("uMode", mode);
      meshProgram_.Set("uColor", m.GetColor("_Color"));
      meshProgram_.Set("uEmission", m.HasColor("_EmissionColor") ? m.GetColor("_EmissionColor")
                                                                 : Color(0, 0, 0, 0));
      meshProgram_.Set("uST", m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                       m.mainTextureOffset.y);
      glBindTexture(GL_TEXTURE_2D, resources_.Get(m.mainTexture()));
      lastMaterial = it.material;
    }
    if (it.mesh != lastMesh) {
      // The pointer stays valid while later Get calls add entries, since an unordered_map doesn't
      // move its elements when it grows.
      gpu = &resources_.Get(*it.mesh);
      glBindVertexArray(gpu->vao);
      lastMesh = it.mesh;
    }
    meshProgram_.Set("uModel", it.model);
    // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1, 1),
    // normal (1, 1, 0) becomes (0.5, 1, 0) and tangent (1, -1, 0) becomes (2, -1, 0), whose dot
    // product is still 0. The shader normalises the length.
    meshProgram_.Set("uNormalMat", it.model.inverse().transpose());
    const GpuMesh::Range& range = gpu->subMeshes[static_cast<size_t>(it.subMesh)];
    // GL wants a byte offset into the index buffer: firstIndex 36 becomes 144.
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.firstIndex * sizeof(uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += range.count / 3;
  }
}

// Uploads and draws one batch of kStreamFloats-sized vertices. The caller must already have the
// colour program in use with its uniforms set, and the blend state chosen.
void Renderer::StreamDraw(GLenum mode, const std::vector<float>& vertices, GLuint texture) {
  if (vertices.empty()) return;
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // Orphan the old storage so the driver needn't wait for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                  vertices.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // One particle quad is 54 floats, and 54 / 9 gives 6 vertices.
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size() / kStreamFloats));
  ++stats_.drawCalls;
}

// Builds two triangles per particle in world space, grouped by look, then draws each group. The
// quads share the camera's right and up axes, so they lie parallel to the view plane instead of
// turning towards the camera's position.
void Renderer::DrawParticles(const Camera& cam) {
  auto systems = ParticleSystem::enabledSystems();
  if (systems.empty()) return;
  static std::unique_ptr<Texture2D> softDot = ProceduralTextures::SoftDot(64);
  const Vector3 right = cam.transform()->right(), up = cam.transform()->up();
  colorProgram_.Use();
  colorProgram_.Set("uViewProj", proj_ * view_);
  // One batch per (blend, texture): systems sharing a look go out in one draw.
  struct Batch {
    ParticleBlend blend;
    const Texture2D* texture;
    std::vector<float> vertices;
  };
  std::vector<Batch> batches;
  for (ParticleSystem* ps : systems) {
    if (ps->particles().empty()) continue;
    const Texture2D* tex = ps->texture ? ps->texture : softDot.get();
    auto b = std::find_if(batches.begin(), batches.end(),
                          [&](const Batch& x) { return x.blend == ps->blend && x.texture == tex; });
    if (b == batches.end()) {
      batches.push_back({ps->blend, tex, {}});
      // push_back may move the vector's storage, so the iterator is taken afresh.
      b = batches.end() - 1;
    }
    for (const Particle& p : ps->particles()) {
      // The corners lie half a size from the centre along each axis: size 2 gives h = 1 and a quad
      // 2 units wide.
      float h = p.size * 0.5f;
      Vector3 r = right * h, u = up * h;
      Vector3 c00 = p.position - r - u, c01 = p.position - r + u, c11 = p.position + r + u,
              c10 = p.position + r - u;
      PushVertex(b->vertices, c00, p.color, 0, 0);
      PushVertex(b->vertices, c01, p.color, 0, 1);
      PushVertex(b->vertices, c11, p.color, 1, 1);
      PushVertex(b->vertices, c00, p.color, 0, 0);
      PushVertex(b->vertices, c11, p.color, 1, 1);
      PushVertex(b->vertices, c10, p.color, 1, 0);
      ++stats_.particles;
    }
  }
  // Groups go out in the order their look first appeared, with no sorting by depth.
  for (const Batch& b : batches) {
    if (b.blend == ParticleBlend::Additive) {
      glBlendFunc(GL_ONE, GL_ONE);
      colorProgram_.Set("uPremultiply", 1);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      colorProgram_.Set("uPremultiply", 0);
    }
    StreamDraw(GL_TRIANGLES, b.vertices, resources_.Get(b.texture));
  }
}

// Turns line shapes into one shared vertex list and sets solid shapes aside, then draws the solids
// before the lines. Solids write depth, so lines behind them are hidden.
void Renderer::DrawGizmos() {
  const auto& gizmos = Debug::Gizmos();
  if (gizmos.empty()) return;
  std::vector<float> lines;
  std::vector<const Gizmo*> solids;
  constexpr int kCircle = 24;
  for (const Gizmo& g : gizmos) {
    ++stats_.gizmos;
    switch (g.kind) {
      case Gizmo::Kind::Line:
        PushLine(lines, g.a, g.b, g.color);
        break;
      case Gizmo::Kind::WireSphere:
        // Three circles, one around each axis, of 24 segments each: 72 lines. at(24) comes round
        // to at(0), which closes the circle.
        for (int axis = 0; axis < 3; ++axis)
          for (int i = 0; i < kCircle; ++i) {
            auto at = [&](int k) {
              float a = 2.0f * Mathf::PI * static_cast<float>(k) / kCircle;
              float c = std::cos(a) * g.b.x, s = std::sin(a) * g.b.x;
              return g.a + (axis == 0   ? Vector3(0, c, s)
                            : axis == 1 ? Vector3(c, 0, s)
                                        : Vector3(c, s, 0));
            };
            PushLine(lines, at(i), at(i + 1), g.color);
          }
        break;
      case Gizmo::Kind::WireBox: {
        Vector3 h = g.b * 0.5f;
        // The low three bits of i pick the sign on x, y and z: corner 5, binary 101, is (+x, -y,
        // +z).
        auto corner = [&](int i) {
          return g.a + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        };
        for (int i = 0; i < 8; ++i)
          for (int bit : {1, 2, 4})
            if (!(i & bit)) PushLine(lines, corner(i), corner(i | bit), g.color);
        break;
      }
      case Gizmo::Kind::Sphere:
      case Gizmo::Kind::Box:
        solids.push_back(&g);
        break;
    }
  }
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!solids.empty()) {
    glEnable(GL_CULL_FACE);
    meshProgram_.Use();
    meshProgram_.Set("uView", view_);
    meshProgram_.Set("uProj", proj_);
    // Unlit and without fog, so gizmos keep their plain colour. These overrides don't leak:
    // DrawMeshes sets mode, fog and uST again before its first draw.
    meshProgram_.Set("uMode", 1);
    meshProgram_.Set("uFogMode", 0);
    meshProgram_.Set("uST", 1.0f, 1.0f, 0.0f, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    // A null texture gives plain white, which leaves uColor unchanged.
    glBindTexture(GL_TEXTURE_2D, resources_.Get(static_cast<const Texture2D*>(nullptr)));
    for (const Gizmo* g : solids) {
      const bool sphere = g->kind == Gizmo::Kind::Sphere;
      const Mesh& mesh = sphere ? *gizmoSphere_ : *gizmoCube_;
      Vector3 scale = sphere ? Vector3(g->b.x, g->b.x, g->b.x) : g->b;
      const GpuMesh& gpu = resources_.Get(mesh);
      glBindVertexArray(gpu.vao);
      meshProgram_.Set("uColor", g->color);
      meshProgram_.Set("uModel", Matrix4x4::TRS(g->a, Quaternion::identity(), scale));
      meshProgram_.Set("uNormalMat", Matrix4x4::identity());
      // The null offset starts at index 0, so this relies on the mesh's first submesh starting
      // there.
      glDrawElements(GL_TRIANGLES, gpu.subMeshes[0].count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
    glDisable(GL_CULL_FACE);
  }
  if (!lines.empty()) {
    colorProgram_.Use();
    colorProgram_.Set("uViewProj", proj_ * view_);
    colorProgram_.Set("uPremultiply", 0);
    StreamDraw(GL_LINES, lines, resources_.Get(static_cast<const Texture2D*>(nullptr)));
  }
}

}  // namespace engine
