// Graphics: mesh rebuilds through the vertex helper, text layout, images and the draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// A graphic that builds a row of `segments` quads across its rect, vertex for vertex.
class Strip : public Graphic {
 public:
  // Each build makes segments + 1 columns of two vertices and two triangles per segment. Three
  // segments give 8 vertices and 18 indices.
  int segments = 3;
  // Counts calls of OnPopulateMesh, which lets a test tell a rebuild from a cached mesh.
  int builds = 0;
  // When set, the build ends with one triangle that names a vertex just past the last one, index 8
  // for three segments.
  bool badTriangle = false;

 protected:
  // Neighbouring quads share the column between them. A quad can only be closed once its
  // right-hand column exists, so column 0 adds vertices but no triangles.
  void OnPopulateMesh(VertexHelper& vh) override {
    ++builds;
    Rect r = rectTransform()->rect();
    Color32 c = UIVertex::ToColor32(color());
    for (int i = 0; i <= segments; ++i) {
      float x = r.xMin() + r.width * static_cast<float>(i) / static_cast<float>(segments);
      vh.AddVert({x, r.yMin(), 0}, c, Vector2{static_cast<float>(i), 0});
      vh.AddVert({x, r.yMax(), 0}, c, Vector2{static_cast<float>(i), 1});
      if (i > 0) {
        // Counted back from the end, n - 4 and n - 3 are the lower and upper vertex of the
        // previous column, n - 2 and n - 1 those of this one. For i = 1, n is 4 and the triangles
        // are (0, 1, 2) and (2, 1, 3), both wound the same way.
        int n = vh.currentVertCount();
        vh.AddTriangle(n - 4, n - 3, n - 2);
        vh.AddTriangle(n - 2, n - 3, n - 1);
      }
    }
    if (badTriangle) vh.AddTriangle(0, 1, vh.currentVertCount());
  }
};

// Collects the bounds of the points added. It starts inside out, with the minimum at the largest
// float and the maximum at its negative, so the first point sets all four sides. The other members
// are initialised from xMin, so xMin has to stay declared first.
struct Box {
  float xMin = std::numeric_limits<float>::max(), yMin = xMin, xMax = -xMin, yMax = -xMin;
  void Add(Vector3 p) {
    xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y), xMax = std::max(xMax, p.x),
    yMax = std::max(yMax, p.y);
  }
};

class GraphicTest : public UiWorld {};

// Meshes are built on demand: the first mesh() call builds, and later calls build again only if
// something the mesh depends on has changed.
TEST_F(GraphicTest, AVertexHelperGraphicRebuildsOnlyWhenDirtyOrResized) {
  RectTransform* rt = RectTransform::Create("Stroke", root->transform());
  rt->SetSizeDelta({300, 100});
  auto* strip = rt->gameObject()->AddComponent<Strip>();
  // The reference is kept and read again after the loop, so the test also relies on mesh()
  // returning the same object after each rebuild.
  const UiMesh& mesh = strip->mesh();
  EXPECT_EQ(strip->builds, 1);
  EXPECT_EQ(mesh.vertices.size(), 8u);
  EXPECT_EQ(mesh.indices.size(), 18u);

  struct Case {
    const char* why;
    std::function<void()> change;
    int rebuilds;
  };
  // The cases run on one strip and their changes add up. By the end it has 5 segments, is 400 wide
  // and is red, which is what the checks after the loop look at.
  const Case cases[] = {
      {"nothing changed", [] {}, 0},
      {"the parent moved: the mesh is local",
       [&] {
         root->transform()->SetLocalPosition({5, 5, 0});
       },
       0},
      {"marked dirty",
       [&] {
         strip->segments = 5;
         strip->SetVerticesDirty();
       },
       1},
      {"resized",
       [&] {
         rt->SetSizeDelta({400, 100});
       },
       1},
      {"moved within its parent: same rect",
       [&] {
         rt->SetAnchoredPosition({50, 0});
       },
       0},
      {"the same colour again", [&] { strip->SetColor(Color::white()); }, 0},
      {"a new colour", [&] { strip->SetColor(Color::red()); }, 1},
  };
  for (const Case& c : cases) {
    int before = strip->builds;
    c.change();
    // Asked twice on purpose: the first call may rebuild, the second must find the mesh up to
    // date, or the count would come out too high.
    strip->mesh();
    strip->mesh();
    EXPECT_EQ(strip->builds - before, c.rebuilds) << c.why;
  }
  // Five segments make 6 columns of 2 vertices. The last vertex is on the right edge of a centred
  // rect 400 wide, hence x = 200.
  EXPECT_EQ(mesh.vertices.size(), 12u);
  EXPECT_FLOAT_EQ(mesh.vertices.back().position.x, 200.0f) << "the last build saw the new size";
  EXPECT_EQ(mesh.vertices[0].color, (Color32{255, 0, 0, 255}));
}

TEST_F(GraphicTest, TrianglesNamingMissingVerticesAreDropped) {
  RectTransform* rt = RectTransform::Create("Stroke", root->transform());
  auto* strip = rt->gameObject()->AddComponent<Strip>();
  strip->badTriangle = true;
  std::vector<std::string> errors;
  // SetSink hands back the previous sink. It is put back straight after the build, before any
  // ASSERT can leave the test, because this lambda refers to the local vector.
  auto old = Log::SetSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Error) errors.push_back(m);
  });
  const UiMesh& mesh = strip->mesh();
  Log::SetSink(old);
  // Only the bad triangle goes; the 6 good ones keep their 18 indices. The single error has to
  // name the object so that the culprit can be found in a scene.
  EXPECT_EQ(mesh.indices.size(), 18u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Stroke"), std::string::npos) << errors[0];
}

TEST(VertexColour, RoundsHalfwayToEven) {
  // 0.5 × 255 = 127.5 → 128; 0.502 × 255 ≈ 128.01 → 128; 0.4980392 × 255 = 127.0 → 127.
  EXPECT_EQ(UIVertex::ToColor32({0.5f, 1.5f, -1, 0.4980392f}), (Color32{128, 255, 0, 127}));
  // The two halves go different ways: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would
  // give 3 for the first. Values outside 0..1, as in the check above, are clamped to 0 or 255.
  EXPECT_EQ(UIVertex::ToColor32({2.5f / 255.0f, 3.5f / 255.0f, 0, 1}).r, 2);
  EXPECT_EQ(UIVertex::ToColor32({2.5f / 255.0f, 3.5f / 255.0f, 0, 1}).g, 4);
}

// One label is reused for all cases, so each pass also checks that a new alignment and text
// replace the old mesh.
TEST_F(GraphicTest, TextGlyphQuadsLieInsideTheRectWhereTheAlignmentPutsThem) {
  ASSERT_NE(Font::Default(), nullptr) << "needs fonts-dejavu-core";
  struct Case {
    TextAnchor alignment;
    const char* text;
    // Both count in half steps of the free space, so that 0, 1 and 2 can be multiplied directly
    // into the expected offset further down.
    int column, row;  // 0 left/top, 1 centre, 2 right/bottom
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, "Level 5 Passed!", 0, 0},
      {TextAnchor::MiddleCenter, "Total Score: 0", 1, 1},
      {TextAnchor::LowerRight, "Match not found", 2, 2},
      {TextAnchor::MiddleLeft, "two\nlines", 0, 1},
      {TextAnchor::UpperCenter, "Größe ✓ déjà", 1, 0},
  };
  RectTransform* rt = RectTransform::Create("Label", root->transform());
  rt->SetSizeDelta({600, 200});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetFontSize(48);
  for (const Case& c : cases) {
    text->SetAlignment(c.alignment);
    text->SetText(c.text);
    const UiMesh& mesh = text->mesh();
    ASSERT_FALSE(mesh.vertices.empty()) << c.text;
    Box box;
    for (const UIVertex& v : mesh.vertices) box.Add(v.position);
    Rect r = rt->rect();
    EXPECT_GE(box.xMin, r.xMin()) << c.text;
    EXPECT_LE(box.xMax, r.xMax()) << c.text;
    EXPECT_GE(box.yMin, r.yMin()) << c.text;
    EXPECT_LE(box.yMax, r.yMax()) << c.text;
    // Where the alignment puts the block (within a few units of bearing and descent).
    float slackX = r.width - (box.xMax - box.xMin), slackY = r.height - (box.yMax - box.yMin);
    float left = box.xMin - r.xMin(), bottom = box.yMin - r.yMin();
    const float tol = 12.0f;
    float wantLeft = slackX * 0.5f * static_cast<float>(c.column);
    // Rows count from the top while y grows upwards, hence 2 - row: a top-aligned block has all
    // the vertical slack below it, a bottom-aligned one has none.
    float wantBottom = slackY * 0.5f * static_cast<float>(2 - c.row);
    EXPECT_NEAR(left, wantLeft, tol) << c.text;
    EXPECT_NEAR(bottom, wantBottom, tol) << c.text;
    EXPECT_EQ(text->mainTexture(), Font::Default()->atlas());
  }
}

// The rect is centred on its pivot, so its 300 units run from -150 to 150. The height of the glyph
// block stands in for the number of lines.
TEST_F(GraphicTest, LongTextWrapsAtSpacesInsideItsWidth) {
  ASSERT_NE(Font::Default(), nullptr);
  RectTransform* rt = RectTransform::Create("Label", root->transform());
  rt->SetSizeDelta({300, 600});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetFontSize(40);
  text->SetText("Draw the glyph of a ball to cast a spell at it");
  Box box;
  for (const UIVertex& v : text->mesh().vertices) box.Add(v.position);
  EXPECT_GE(box.xMin, -150.0f);
  EXPECT_LE(box.xMax, 150.0f);
  EXPECT_GT(box.yMax - box.yMin, 90.0f) << "three lines or more (a line is about 47 units)";
  EXPECT_GT(text->preferredWidth(), 300.0f) << "on one line it would not fit";
  // The same text without wrapping must fall back to a single line, so the block is lower than 60
  // units although it is now wider than the rect.
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  Box wide;
  for (const UIVertex& v : text->mesh().vertices) wide.Add(v.position);
  EXPECT_LT(wide.yMax - wide.yMin, 60.0f);
}

// Glyphs are drawn into the atlas at the size they have on screen, not at their font size in
// design units. One letter gives exactly one quad, which makes the ratio easy to measure.
TEST_F(GraphicTest, TextIsRasterisedAtItsScreenSize) {
  ASSERT_NE(Font::Default(), nullptr);
  RectTransform* rt = RectTransform::Create("Label", root->transform());
  rt->SetSizeDelta({600, 200});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetFontSize(64);
  text->SetText("H");
  const UiMesh& mesh = text->mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // Vertices 0 and 1 are the lower and upper end of one side of the quad. The uv span times the
  // atlas height is the glyph's height in pixels; a quad 48 units tall should take about 24 of
  // them.
  float uvHeight = mesh.vertices[1].uv0.y - mesh.vertices[0].uv0.y;
  float atlasPixels = uvHeight * static_cast<float>(Font::Default()->atlas()->height());
  float units = mesh.vertices[1].position.y - mesh.vertices[0].position.y;
  EXPECT_NEAR(atlasPixels / units, 0.5f, 0.05f) << "scale 0.5: half a pixel per unit";
  int builds = text->rebuildCount();
  // The screen doubles, so the canvas scale goes from 0.5 to 1. Nothing on the label itself
  // changes, and no Step runs here, so UpdateCanvases is what has to bring the new scale in before
  // the mesh is asked for.
  Input::SetScreenSize({1080, 1920});
  Canvas::UpdateCanvases();
  text->mesh();
  EXPECT_EQ(text->rebuildCount(), builds + 1) << "a new canvas scale re-rasterises";
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> cps;
  };
  // Each malformed sequence collapses into a single U+FFFD, however many bytes it has, and
  // decoding picks up again at the next good character, as the trailing 'x' and 'z' show.
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x9C\x93", {0x2713}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},                // cut short
      {"\xC0\xAF", {0xFFFD}},            // overlong
      {"\xED\xA0\x80x", {0xFFFD, 'x'}},  // surrogate
      {"\x80z", {0xFFFD, 'z'}},          // stray continuation
  };
  for (const Case& c : cases) EXPECT_EQ(Text::DecodeUtf8(c.bytes), c.cps);
}

// The bar is centred, so it spans x -200..200 and y -20..20. A quarter of its width is 100 units,
// measured from the left at first and from the right with fill origin 1.
TEST_F(GraphicTest, ImagesFillAndSlice) {
  RectTransform* rt = RectTransform::Create("Bar", root->transform());
  rt->SetSizeDelta({400, 40});
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->SetType(ImageType::Filled);
  image->SetFillAmount(0.25f);
  Box box;
  for (const UIVertex& v : image->mesh().vertices) box.Add(v.position);
  EXPECT_FLOAT_EQ(box.xMin, -200);
  EXPECT_FLOAT_EQ(box.xMax, -100) << "a quarter, from the left";
  image->SetFillOrigin(1);
  // The box must be reset, since Add only ever widens it and the old left-hand quarter would still
  // count.
  box = {};
  for (const UIVertex& v : image->mesh().vertices) box.Add(v.position);
  EXPECT_FLOAT_EQ(box.xMin, 100) << "from the right";
  image->SetFillAmount(0);
  EXPECT_TRUE(image->mesh().indices.empty());

  // The fill amount is still 0 at this point. The sliced mesh is expected to be complete, so the
  // amount matters only to the Filled type.
  image->SetShape(SpriteShape::RoundedRect);
  image->SetType(ImageType::Sliced);
  std::vector<float> xs, ys;
  for (const UIVertex& v : image->mesh().vertices) {
    xs.push_back(v.position.x);
    ys.push_back(v.position.y);
  }
  // Sorting first is needed because unique only drops equal neighbours. What remains are the
  // distinct cut lines of the slices, compared exactly.
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  EXPECT_EQ(xs, (std::vector<float>{-200, -169, 169, 200})) << "the corners keep their 31 units";
  // Two borders of 31 need 62 units but the bar is 40 tall, so each shrinks to 20 and they meet at
  // y = 0. That leaves 3 columns by 2 rows, 6 quads of 4 vertices.
  EXPECT_EQ(ys, (std::vector<float>{-20, 0, 20})) << "borders taller than the rect shrink to fit";
  EXPECT_EQ(image->mesh().vertices.size(), 6u * 4u) << "the empty middle row is left out";
  EXPECT_EQ(image->mainTexture(), Sprite::Builtin(SpriteShape::RoundedRect)->texture());
}

class DrawListTest : public UiWorld {};

// Graphics are merged into one batch only while neighbours in draw order share a texture. A and B
// merge, the label breaks the run, and C needs a third batch although its texture equals the first
// one's.
TEST_F(DrawListTest, CanvasesComeInDrawOrderWithScreenPixelsAndTintedColours) {
  RectTransform* a = Panel("A", {540, 960}, {200, 100});
  a->gameObject()->GetComponent<Image>()->SetColor({1, 0.5f, 0, 1});
  a->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Panel("B", {100, 100}, {50, 50});  // same texture: same batch
  RectTransform* label = RectTransform::Create("Label", root->transform());
  label->gameObject()->AddComponent<Text>()->SetText("Hi");  // the font atlas: a new batch
  Panel("C", {100, 100}, {50, 50});
  RectTransform* hidden = Panel("Hidden", {100, 100}, {50, 50});
  hidden->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.0f);

  GameObject* low = Create("Low");
  auto* lowCanvas = low->AddComponent<Canvas>();
  // This canvas is created last but has the lowest sorting order, so it must come first in the
  // list.
  lowCanvas->sortingOrder = -1;
  RectTransform* under = RectTransform::Create("Under", lowCanvas->rectTransform()->transform());
  under->gameObject()->AddComponent<Image>();

  UiDrawList list;
  list.Build();
  ASSERT_EQ(list.canvases().size(), 2u);
  EXPECT_EQ(list.canvases()[0].canvas.get(), lowCanvas) << "lower sorting order first";
  const UiCanvasDraw& main = list.canvases()[1];
  EXPECT_TRUE(main.overlay);
  // Counted over both canvases: A, B, the label and C on the main one, and Under on the low one.
  EXPECT_EQ(list.graphicCount(), 5) << "the fully transparent one is skipped";
  ASSERT_EQ(main.batches.size(), 3u);
  EXPECT_EQ(main.batches[0].indexCount, 12u);
  EXPECT_EQ(main.batches[1].texture, Font::Default()->atlas());
  EXPECT_EQ(main.batches[0].texture, main.batches[2].texture);

  Box box;
  // A is drawn first, so the first four vertices are its quad. Its 200 × 100 units at (540, 960)
  // become 100 × 50 pixels centred at (270, 480).
  for (int i = 0; i < 4; ++i) box.Add(main.vertices[static_cast<size_t>(i)].position);
  EXPECT_FLOAT_EQ(box.xMin, 220);
  EXPECT_FLOAT_EQ(box.xMax, 320);
  EXPECT_FLOAT_EQ(box.yMin, 455);
  EXPECT_FLOAT_EQ(box.yMax, 505);
  // Group alpha 0.5 times the image's alpha 1 is 127.5 in bytes, which rounds to the even 128, as
  // does the green of 0.5.
  EXPECT_EQ(main.vertices[0].color, (Color32{255, 128, 0, 128})) << "group alpha multiplies in";
  // Indices count from the start of the canvas's shared vertex array, not from each batch, so the
  // array's size bounds them all.
  for (uint32_t i : main.indices) EXPECT_LT(i, main.vertices.size());
}

// Building the second label replaces the atlas texture after the first label already had its
// glyphs on the old one. The finished list must refer to the new texture everywhere.
TEST_F(DrawListTest, ALabelThatGrowsTheFontAtlasLeavesNoBatchOnTheOldAtlas) {
  // A font of its own (fonts are cached by path), so its atlas starts small.
  const std::string path = testing::TempDir() + "/draw-list-font.ttf";
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path,
                             std::filesystem::copy_options::overwrite_existing);
  // Held for the whole test, since the labels are given only the bare pointer.
  std::shared_ptr<Font> font = Font::Load(path);
  ASSERT_TRUE(font);
  auto label = [&](const char* name, const char* text, int size) {
    RectTransform* rt = RectTransform::Create(name, root->transform());
    rt->SetSizeDelta({1000, 1000});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetFont(font.get());
    t->SetFontSize(size);
    t->SetText(text);
  };
  label("Small", "Hi", 12);
  label("Large", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 400);  // drawn later; its glyphs overflow the atlas
  // Taken before Build. The check below that the texture has changed keeps the test from passing
  // without the atlas ever growing.
  const Texture2D* before = font->atlas();

  UiDrawList list;
  list.Build();
  ASSERT_NE(font->atlas(), before) << "the large label should have grown the atlas";
  ASSERT_EQ(list.canvases().size(), 1u);
  for (const UiDrawBatch& b : list.canvases()[0].batches) EXPECT_EQ(b.texture, font->atlas());
}

// With the time scale at 0, scaled time stands still, so progress can only come from unscaled
// time, which the last argument of CrossFadeAlpha selects.
TEST_F(DrawListTest, CrossFadeOnUnscaledTimeRunsWhilePaused) {
  RectTransform* a = Panel("A", {540, 960}, {200, 100});
  auto* image = a->gameObject()->GetComponent<Image>();
  Time::SetTimeScale(0);
  image->CrossFadeAlpha(0.0f, 0.2f, true);
  StepFor(0.1f, 0.02f);
  // 0.1 s of a 0.2 s fade should leave alpha 0.5. One 0.02 s step changes alpha by 0.1, so the
  // tolerance allows for about half a step.
  EXPECT_NEAR(image->canvasRendererColor().a, 0.5f, 0.06f);
  UiDrawList list;
  list.Build();
  ASSERT_EQ(list.canvases().size(), 1u);
  EXPECT_NEAR(list.canvases()[0].vertices[0].color.a, 128, 16);
  EXPECT_EQ(image->color().a, 1.0f) << "the graphic's own colour stays";
  // 0.25 s in total is past the end of the fade. The panel's alpha is then 0, it is skipped, and a
  // canvas with nothing to draw does not appear in the list at all.
  StepFor(0.15f, 0.02f);
  list.Build();
  EXPECT_TRUE(list.canvases().empty()) << "faded out";
}

}  // namespace
