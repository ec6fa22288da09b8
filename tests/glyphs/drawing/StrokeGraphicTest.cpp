// Stroke ribbons: the meshes the two variants build, vertex for vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "glyphs/drawing/CapStretchStrokeGraphic.h"
#include "glyphs/drawing/RepeatStrokeGraphic.h"
#include "tests/engine/HeadlessWorld.h"

namespace {

using namespace Orvane::GlyphRecognition;
using engine::Vector2;
using engine::Vector3;

StrokePtr S(std::vector<Vector2> pts) { return std::make_shared<Stroke>(std::move(pts)); }

// Meshes are checked as pairs of vertices across the ribbon: the even index is the right-hand edge
// with v = 0, the odd one the left-hand edge with v = 1. Stroke points are multiplied by the size
// of the rectangle, so 0.1 in a 100 wide one is 10.
class StrokeGraphicTest : public HeadlessWorld {
 protected:
  template <class G> G* MakeGraphic(Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create("Strokes");
    rt->SetSizeDelta(size);
    return rt->gameObject()->AddComponent<G>();
  }
  // Positions and u are computed, so they get a tolerance; z and v are constants and must match
  // exactly.
  static void ExpectVertex(const engine::UIVertex& v, Vector3 p, float u, float vv,
                           const char* why) {
    EXPECT_NEAR(v.position.x, p.x, 1e-3f) << why;
    EXPECT_NEAR(v.position.y, p.y, 1e-3f) << why;
    EXPECT_EQ(v.position.z, 0.0f) << why;
    EXPECT_NEAR(v.uv0.x, u, 1e-4f) << why;
    EXPECT_EQ(v.uv0.y, vv) << why;
  }
};

TEST_F(StrokeGraphicTest, CapStretchTwoPointStrokeIsEightVerticesAndSixTriangles) {
  auto* g = MakeGraphic<CapStretchStrokeGraphic>({100, 100});
  g->SetStrokes(std::vector<StrokePtr>{S({{0, 0}, {1, 0}})});
  const engine::UiMesh& mesh = g->mesh();
  const float h = 1.41421354f;  // half of 0.02 x the diagonal of 100 x 100
  EXPECT_NEAR(g->width, 2.0f * h, 1e-4f);
  // The points sit at x = 0 and 100, and each cap reaches h beyond its end. Both points have u =
  // 0.5: at the default cap size the two caps use up the whole texture, and the body repeats its
  // middle column.
  const struct {
    Vector3 p;
    float u, v;
  } expected[] = {{{-h, -h}, 0, 0},      {{-h, h}, 0, 1},      {{0, -h}, 0.5f, 0},
                  {{0, h}, 0.5f, 1},     {{100, -h}, 0.5f, 0}, {{100, h}, 0.5f, 1},
                  {{100 + h, -h}, 1, 0}, {{100 + h, h}, 1, 1}};
  ASSERT_EQ(mesh.vertices.size(), 8u);
  for (size_t i = 0; i < 8; ++i)
    ExpectVertex(mesh.vertices[i], expected[i].p, expected[i].u, expected[i].v, "vertex");
  // Four pairs make three quads of two triangles each. Every quad repeats the pattern 0, 1, 2 and
  // 2, 1, 3 shifted by 2, which keeps the winding the same along the ribbon.
  const std::vector<uint32_t> triangles = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7};
  EXPECT_EQ(mesh.indices, triangles);
}

TEST_F(StrokeGraphicTest, CapStretchSharesTheMiddleOfTheTextureByPointIndex) {
  auto* g = MakeGraphic<CapStretchStrokeGraphic>({100, 100});
  g->capSize = 0.2f;
  g->SetStrokes(std::vector<StrokePtr>{S({{0, 0}, {0.1f, 0}, {0.5f, 0}, {0.6f, 0}})});
  const auto& v = g->mesh().vertices;
  // Two vertices for each of the 4 points and two for each cap, 12 in all; the next line expects
  // the 5 quads between those 6 pairs.
  ASSERT_EQ(v.size(), 2u * 4 + 4);
  EXPECT_EQ(g->mesh().indices.size(), 3u * (2 * 4 + 2));
  // Caps, then the points evenly by index (not by length) from capSize to 1 - capSize.
  const float u[] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
  // The uneven spacing tells the two rules apart: the point at 0.5 of a 0.6 long stroke would get
  // u = 0.7 by length, but gets 0.6 by index.
  for (size_t pair = 0; pair < 6; ++pair) {
    EXPECT_NEAR(v[2 * pair].uv0.x, u[pair], 1e-5f) << "pair " << pair;
    EXPECT_NEAR(v[2 * pair + 1].uv0.x, u[pair], 1e-5f) << "pair " << pair;
  }
}

TEST_F(StrokeGraphicTest, RepeatStrokeCountsStrokeWidthsAlongTheCorner) {
  auto* g = MakeGraphic<RepeatStrokeGraphic>({100, 100});
  g->SetStrokes(std::vector<StrokePtr>{S({{0, 0}, {0.1f, 0}, {0.1f, 0.1f}})});
  const auto& v = g->mesh().vertices;
  // This variant has no caps, so three points give only three pairs and two quads.
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(g->mesh().indices.size(), 3u * 4);
  const float u[] = {0, 0, 3.5355339f, 3.5355339f, 7.0710678f, 7.0710678f};
  // Each segment is 10 long and the width is about 2.828, so u grows by 10 / 2.828 = 3.5355 per
  // segment and runs past 1 to repeat the texture.
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(v[i].uv0.x, u[i], 1e-4f) << "vertex " << i;
  // The corner pair lies on the bisector of the right angle, h from the corner (10, 0).
  const float h = g->width * 0.5f, d = h / std::sqrt(2.0f);
  // The corner pair stays h from the point and is not lengthened to a full mitre. With h = 1.414,
  // d is 1, so the pair lies at (11, -1) and (9, 1).
  ExpectVertex(v[2], {10 + d, -d}, u[2], 0, "outer corner (right-hand edge)");
  ExpectVertex(v[3], {10 - d, d}, u[3], 1, "inner corner (left-hand edge)");
  // Flat ends: the end pair straddles the last point along the last segment's normal.
  ExpectVertex(v[4], {10 + h, 10}, u[4], 0, "end, right");
  ExpectVertex(v[5], {10 - h, 10}, u[5], 1, "end, left");
}

TEST_F(StrokeGraphicTest, WidthFollowsTheDiagonalOfTheRectangle) {
  auto* g = MakeGraphic<RepeatStrokeGraphic>({300, 400});
  g->SetStrokes(std::vector<StrokePtr>{S({{0, 0}, {0.5f, 0}})});
  const auto& v = g->mesh().vertices;
  // The diagonal of 300 x 400 is 500, and 0.02 of it is 10.
  EXPECT_FLOAT_EQ(g->width, 10.0f);
  EXPECT_EQ(g->scale, (Vector2{300, 400}));
  ExpectVertex(v[0], {0, -5}, 0, 0, "h = 5");
  ExpectVertex(v[3], {150, 5}, 15, 1, "x scaled by the width, u = 150 / 10");
}

TEST_F(StrokeGraphicTest, DoublingBackPinchesTheJoinToThePoint) {
  auto* g = MakeGraphic<RepeatStrokeGraphic>({100, 100});
  g->SetStrokes(std::vector<StrokePtr>{S({{0, 0}, {0.2f, 0}, {0.1f, 0}})});
  const auto& v = g->mesh().vertices;
  ASSERT_EQ(v.size(), 6u);
  // The stroke goes from 0 to 20 and back to 10, so the normals of its two segments are opposite
  // and cancel. With no bisector left, both vertices fall on the point itself.
  for (int i : {2, 3}) {
    EXPECT_NEAR(v[static_cast<size_t>(i)].position.x, 20, 1e-4f);
    EXPECT_NEAR(v[static_cast<size_t>(i)].position.y, 0, 1e-4f);
  }
  for (const auto& vert : v)
    EXPECT_FALSE(std::isnan(vert.position.x) || std::isnan(vert.position.y));
}

TEST_F(StrokeGraphicTest, ZeroLengthSegmentsCollapseWithoutNaN) {
  auto* g = MakeGraphic<CapStretchStrokeGraphic>({100, 100});
  g->SetStrokes(std::vector<StrokePtr>{S({{0.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, 0.1f}})});
  const auto& v = g->mesh().vertices;
  // Three points and two caps, 10 vertices. Without a direction there is no offset either, so even
  // the caps collapse onto (10, 10).
  ASSERT_EQ(v.size(), 10u);
  for (const auto& vert : v) {
    EXPECT_FLOAT_EQ(vert.position.x, 10);
    EXPECT_FLOAT_EQ(vert.position.y, 10);
  }
}

TEST_F(StrokeGraphicTest, EachStrokeOfAGraphicUsesOnlyItsOwnVertices) {
  auto* g = MakeGraphic<CapStretchStrokeGraphic>({100, 100});
  g->SetStrokes(std::vector<StrokePtr>{S({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}}), S({{0.3f, 0.3f}}),
                                       S({{-0.5f, 0}, {-0.5f, -0.5f}})});
  const auto& mesh = g->mesh();
  const size_t first = 2 * 3 + 4, second = 2 * 2 + 4;  // the 1-point stroke adds nothing
  ASSERT_EQ(mesh.vertices.size(), first + second);
  // A ribbon of n vertices has n - 2 triangles: 8 for the first stroke and 6 for the second, 42
  // indices together.
  ASSERT_EQ(mesh.indices.size(), 3u * ((2 * 3 + 2) + (2 * 2 + 2)));
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    // The first corner decides which stroke a triangle belongs to and the other two must agree; a
    // mixed one would draw a band between separate strokes.
    bool inFirst = mesh.indices[t] < first;
    for (size_t k = 0; k < 3; ++k)
      EXPECT_EQ(mesh.indices[t + k] < first, inFirst) << "triangle " << t / 3;
  }
  // The second stroke runs downwards from (-50, 0), so its cap lies h above the start and its
  // right-hand edge is towards negative x.
  ExpectVertex(mesh.vertices[first], {-50 - g->width / 2, g->width / 2}, 0, 0,
               "second stroke starts a fresh cap");
}

TEST_F(StrokeGraphicTest, SettingAndClearingStrokesMarksTheMeshAndColoursEveryVertex) {
  auto* g = MakeGraphic<RepeatStrokeGraphic>({100, 100});
  EXPECT_TRUE(g->IsClear());
  EXPECT_TRUE(g->mesh().vertices.empty());
  g->SetColor({1, 0.5f, 0.25f, 1});
  auto glyph = std::make_shared<Glyph>("G", std::vector<StrokePtr>{S({{0, 0}, {0.5f, 0}})});
  g->SetStrokes(*glyph);
  EXPECT_FALSE(g->IsClear());
  EXPECT_EQ(g->strokes()->front(), glyph->strokes.front()) << "strokes are shared, not copied";
  ASSERT_EQ(g->mesh().vertices.size(), 4u);
  // 0.5 x 255 is 127.5, a tie that goes to 128; 0.25 x 255 is 63.75, which rounds to 64.
  for (const auto& v : g->mesh().vertices)
    EXPECT_EQ(v.color, (engine::Color32{255, 128, 64, 255})) << "ties to even";
  // A stroke edited in place shows at the next rebuild.
  glyph->strokes.front()->points.push_back({0.5f, 0.5f});
  // The graphic cannot notice a change inside a shared stroke, so whoever edits one has to mark
  // the mesh for rebuilding.
  g->SetVerticesDirty();
  EXPECT_EQ(g->mesh().vertices.size(), 6u);
  g->ClearStrokes();
  EXPECT_TRUE(g->IsClear());
  EXPECT_TRUE(g->mesh().vertices.empty());
}

TEST_F(StrokeGraphicTest, TextureIsTheMaterialsOrPlainWhite) {
  auto* g = MakeGraphic<CapStretchStrokeGraphic>({100, 100});
  engine::Texture2D* white = g->mainTexture();
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->GetPixel32(0, 0), (engine::Color32{255, 255, 255, 255}));
  engine::Material m(engine::ShaderKind::Unlit);
  g->SetMaterial(&m);
  // The same pointer as before, so the fallback is one kept texture and not a new one for each
  // call.
  EXPECT_EQ(g->mainTexture(), white) << "a material without a texture draws white";
  engine::Texture2D brush(8, 8);
  m.SetMainTexture(&brush);
  EXPECT_EQ(g->mainTexture(), &brush);
}

}  // namespace
