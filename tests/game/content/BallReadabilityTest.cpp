// The balls read on every level, in portrait and landscape: big enough on screen wherever they
// roll, their glyph inside their disc with a margin, their edge apart from every palette's track
// and their ink apart from every ball colour. Sizes come from the levels' own cameras, framed
// for each screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/spine/DynamicPallete.h"
#include "tests/game/content/ContentSupport.h"

namespace content_test {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Relative luminance of an sRGB colour: each channel is made linear, then weighted by how bright
// it looks. Black gives 0 and white 1. Alpha is ignored.
float Luminance(Color c) {
  auto lin = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// Contrast ratio of two opaque colours, 1 to 21.
float Contrast(Color a, Color b) {
  // The order of the arguments does not matter. White on black gives (1 + 0.05) / (0 + 0.05) = 21,
  // and equal colours give 1.
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Finds the image by its object's name and returns null if there is none, which the caller must
// check.
engine::Image* Outline(GlyphBall& ball) {
  for (auto* image : ball.GetComponentsInChildren<engine::Image>())
    if (image->gameObject()->name == "Outline") return image;
  return nullptr;
}

class BallReadability : public ContentWorld {};

TEST_F(BallReadability, BallsAreBigAndTheirGlyphsInsideOnEveryLevelAndScreen) {
  struct Screen {
    Vector2 size;
    float minDiameter;  // pixels
  };
  // Landscape has less height for the level, so its smallest allowed diameter is lower.
  const Screen screens[] = {{{720, 1280}, 56}, {{1280, 720}, 40}};
  // Starts the program once; the loop then loads each scene directly instead of playing up to it.
  Play(0);
  for (int scene = 1; scene <= 10; ++scene) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << "scene " << scene;
    for (const Screen& screen : screens) {
      engine::Input::SetScreenSize(screen.size);
      // The camera is measured only after a frame has run with the new size, so that its framing
      // can follow the screen.
      Step(kFrame);
      const std::string where = "scene " + std::to_string(scene) + " at " +
                                std::to_string(static_cast<int>(screen.size.x)) + "x" +
                                std::to_string(static_cast<int>(screen.size.y));
      MoveBalls* chain = Chain();
      engine::Camera* cam = engine::Camera::main();
      ASSERT_TRUE(chain && cam && !chain->ballList.empty()) << where;
      // One ball gives the proportions, which are then placed along the track by calculation
      // instead of waiting for balls to roll there.
      GlyphBall& ball = *chain->ballList.front();
      ASSERT_TRUE(ball.ballRenderer && ball.targetGlyphGraphic) << where;
      // The ball's parts relative to its root, which rides on the track.
      const Vector3 root = ball.transform()->position();
      const Vector3 centre = ball.ballRenderer->transform()->position() - root;
      // Takes the scale as the ball's diameter in world units.
      const float radius = ball.ballRenderer->transform()->lossyScale().x * 0.5f;
      auto* face = ball.targetGlyphGraphic.get();
      auto* billboard = face->GetComponentInParent<engine::Billboard>();
      ASSERT_NE(billboard, nullptr) << where << ": the face does not turn to the camera";
      auto* faceRect = face->GetComponent<engine::RectTransform>();
      const Vector2 faceSize = faceRect->rect().size() * face->transform()->lossyScale().x;
      // Half the stroke width in world units; relativeWidth is a share of the face's diagonal.
      const float inkHalf = face->relativeWidth * faceSize.magnitude() * 0.5f;
      const Vector3 right = cam->transform()->right(), up = cam->transform()->up();
      auto screenAt = [&](Vector3 w) {
        Vector3 s = cam->WorldToScreenPoint(w);
        return Vector2{s.x, s.y};
      };

      float smallest = 1e9f, worstGlyph = 0;
      std::string worstName;
      ASSERT_NE(chain->Track(), nullptr) << where;
      const auto& vertices = chain->Track()->Vertices;
      // Every third vertex is enough to sample the track, near and far from the camera.
      for (size_t i = 0; i < vertices.size(); i += 3) {
        const Vector3 at = vertices[i];
        const Vector2 c = screenAt(at + centre);
        const Vector3 eye = cam->transform()->position();
        // Places the face where the billboard would hold it: moved from the ball's centre towards
        // the camera by its distance. Being nearer, the glyph looks slightly larger than the ball
        // behind it.
        const Vector3 faceAt = centre + (eye - (at + centre)).normalized() * billboard->distance;
        // The ball's radius in pixels at this spot, measured along the camera's right axis.
        const float r = Vector2::Distance(screenAt(at + centre + right * radius), c);
        smallest = std::min(smallest, 2 * r);
        const float ink =
            Vector2::Distance(screenAt(at + faceAt + right * inkHalf), screenAt(at + faceAt));
        for (const auto& glyph : chain->glyphSet->glyphs)
          for (int s = 0; s < glyph->Length(); ++s)
            for (Vector2 p : (*glyph)[s]->points) {
              // Glyph points are shares of the face's size, laid out along the camera's axes
              // because the face turns to it.
              Vector3 w = at + faceAt + right * (p.x * faceSize.x) + up * (p.y * faceSize.y);
              // The farthest edge of the ink as a share of the ball's radius. A point 30 pixels
              // from the centre with 4 pixels of half stroke on a 40 pixel radius reaches 34 / 40
              // = 0.85, within the limit of 0.9.
              float reach = (Vector2::Distance(screenAt(w), c) + ink) / r;
              if (reach > worstGlyph) worstGlyph = reach, worstName = glyph->name;
            }
      }
      EXPECT_GE(smallest, screen.minDiameter) << where << ": a ball shows this many pixels across";
      EXPECT_LE(worstGlyph, 0.9f) << where << ": " << worstName
                                  << " reaches this share of the ball's radius";
    }
  }
}

TEST_F(BallReadability, BallEdgesStandOutFromEveryTrackAndGlyphsFromEveryBall) {
  Play(0);
  MoveBalls* chain = Chain();
  ASSERT_TRUE(chain && !chain->ballList.empty());
  GlyphBall& ball = *chain->ballList.front();
  engine::Image* outline = Outline(ball);
  ASSERT_NE(outline, nullptr) << "the ball has no outline";
  ASSERT_TRUE(ball.drawMaterial && ball.targetGlyphGraphic);
  // The drawn ink is the product of the material's and the graphic's colours, so neither alone
  // would do for the comparison.
  const Color ink = ball.drawMaterial->color() * ball.targetGlyphGraphic->color();
  // Contrast ignores alpha, so its result holds only for an outline that is nearly opaque.
  EXPECT_GE(outline->color().a, 0.9f) << "a see-through outline takes the track's colour";

  auto* applier = engine::FindObjectOfType<DynamicPallete>();
  ASSERT_TRUE(applier && !applier->palletes.empty());
  const std::vector<Color>& colours = GameManager::Instance()->glyphColors;
  for (const auto& palette : applier->palletes) {
    ASSERT_TRUE(palette);
    // For a black outline, a ratio of 3 means a track luminance of at least 0.1, since (0.1 +
    // 0.05) / 0.05 = 3.
    EXPECT_GE(Contrast(outline->color(), palette->TrackColor), 3.0f)
        << palette->name << ": the ball's edge against the track";
    // The highlight belongs to the palette, while the glyph colours are the same for all of them;
    // a ball can show either behind the ink.
    std::vector<std::pair<std::string, Color>> bodies = {
        {"highlight", palette->BallHighlightColor}};
    for (size_t i = 0; i < colours.size(); ++i)
      bodies.push_back({"glyph colour " + std::to_string(i), colours[i]});
    for (const auto& [name, body] : bodies)
      EXPECT_GE(Contrast(ink, body), 4.5f) << palette->name << ": the ink on " << name;
  }
}

}  // namespace
}  // namespace content_test
