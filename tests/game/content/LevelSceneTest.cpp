// The ten shipped level scenes, run headless through the game program: each loads, deals from
// its own glyph set, draws its track and loses when nobody plays; a player drawing at a human
// pace wins each of them and the win screen moves on; the loss screen restarts the level; the
// first level teaches the game on the first run; difficulty rises over the scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "engine/render/Animator.h"
#include "engine/render/MeshFilter.h"
#include "game/level/GameplayUI.h"
#include "game/level/GlyphDestroyer.h"
#include "game/level/LossUI.h"
#include "game/level/RagdollController.h"
#include "game/level/Tutorial.h"
#include "game/level/WinUI.h"
#include "game/level/WizardController.h"
#include "spline_meshes/PlaneMesh.h"
#include "splines/BendaraFile.h"
#include "tests/game/content/ContentSupport.h"

namespace content_test {
namespace {

// The ball a player would draw for: the leading one still on the track (targeted balls have
// left the chain's container for the wizard).
GlyphBall* LeadingBall() {
  MoveBalls* chain = engine::FindObjectOfType<MoveBalls>();
  if (!chain || chain->gameOver) return nullptr;
  for (const auto& ref : chain->ballList) {
    GlyphBall* ball = ref.get();
    if (ball && ball->GetGlyph() && chain->ballsContainer &&
        ball->transform()->parent() == chain->ballsContainer->transform())
      return ball;
  }
  return nullptr;
}

// How a player draws in play: a fair copy, a little off in size, tilt and place.
DrawingStyle PlayStyle(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1, 1);
  DrawingStyle s;
  s.shift = {0.06f * u(rng), 0.06f * u(rng)};
  s.size = 0.85f + 0.1f * u(rng);
  s.aspect = 1 + 0.08f * u(rng);
  s.degrees = 6 * u(rng);
  s.wobble = 0.01f;
  return s;
}

float TrackSeconds(const MoveBalls& chain) { return (chain.maxDistance - 1) / chain.pathSpeed; }

class LevelScene : public ContentWorld, public ::testing::WithParamInterface<int> {};

TEST_F(ContentWorld, TrackReadAgainFromAFileWhileInPlayCarriesTheBallsAndTheRibbons) {
  // Reading a spline file replaces every branch; the chain and the ribbons look the track up
  // again, so under ASan nothing reads the freed branches.
  Play(0);
  MoveBalls* chain = Chain();
  ASSERT_NE(chain, nullptr);
  for (int i = 0; i < 240; ++i) Step(kFrame);
  ASSERT_GE(chain->ballList.size(), 2u);

  const char* straight =
      "---------Corvel 1.0-------- \nbanner\n\nBranches\n    Key:0\n"
      "      Node (-40.00, 0.50, 3.00)|(-40.00, 0.50, 3.00)|(-40.00, 0.50, 3.00)|1|100|0|False|0\n"
      "      Node (40.00, 0.50, 3.00)|(40.00, 0.50, 3.00)|(40.00, 0.50, 3.00)|1|100|0|False|0\n"
      " Spline settings:1|20|On\n";
  engine::FileError error;
  ASSERT_TRUE(Tarnwick::BendaraFile::ReadBendaraText(straight, chain->spline->BendaraData, &error))
      << error.ToString();
  for (int i = 0; i < 30; ++i) Step(kFrame);

  ASSERT_NE(chain->Track(), nullptr);
  EXPECT_NEAR(chain->maxDistance, 80.0f, 1e-3f);
  for (const auto& ball : chain->ballList) {
    if (!ball || ball->transform()->parent() != chain->ballsContainer->transform()) continue;
    engine::Vector3 p = ball->transform()->position();
    EXPECT_NEAR(p.y, 0.5f, 1e-4f) << "on the new track";
    EXPECT_NEAR(p.z, 3.0f, 1e-4f) << "on the new track";
  }
  for (Tarnwick::PlaneMesh* plane : chain->spline->GetComponents<Tarnwick::PlaneMesh>()) {
    engine::Mesh* m = plane->Mesh ? plane->Mesh->sharedMesh() : nullptr;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount(), 2 * static_cast<int>(chain->Track()->Vertices.size()))
        << "rebuilt along the new track";
  }
}

TEST_F(ContentWorld, LevelNumbersStayWholeAndInsideTheirCirclesAtAnyLevel) {
  // Past four digits the numbers wrapped onto a second line, and the largest level showed a
  // negative next level.
  const long long levels[] = {0, 998, 9998, 99999, 123456789, 2147483646, 2147483647};
  for (long long level : levels) {
    SCOPED_TRACE(level);
    Play(static_cast<int>(level));
    auto* ui = engine::FindObjectOfType<GameplayUI>();
    ASSERT_NE(ui, nullptr);
    struct Label {
      engine::Text* text;
      long long shown;
    } labels[] = {{ui->currentLvlTxt.get(), level + 1}, {ui->nextLvlTxt.get(), level + 2}};
    for (const Label& l : labels) {
      ASSERT_NE(l.text, nullptr);
      EXPECT_EQ(l.text->text(), std::to_string(l.shown));
      const engine::Rect box = l.text->rectTransform()->rect();
      EXPECT_LE(l.text->preferredWidth(), 0.8f * box.width + 1e-3f) << "inside the circle";
      EXPECT_LE(l.text->preferredHeight(), box.height) << "on one line";
      EXPECT_GE(l.text->fontSize(), 12) << "still legible";
    }
    app->Shutdown();
    app.reset();
    engine::Runtime::Instance().Reset();
  }
}

TEST_P(LevelScene, DealsFromItsSetShowsItsTrackAndIsLostWhenNobodyPlays) {
  const int level = GetParam();
  Play(level);
  MoveBalls* chain = Chain();
  ASSERT_NE(chain, nullptr);
  ASSERT_NE(chain->Track(), nullptr);
  EXPECT_GT(chain->maxDistance, 30.0f);
  ASSERT_TRUE(chain->glyphSet);
  ASSERT_FALSE(chain->ballList.empty()) << "no ball dealt at the start";
  const GlyphPtr& first = chain->ballList.front()->GetGlyph();
  ASSERT_TRUE(first);
  const auto& glyphs = chain->glyphSet->glyphs;
  EXPECT_NE(std::find(glyphs.begin(), glyphs.end(), first), glyphs.end());
  auto* input = DrawInput();
  ASSERT_NE(input, nullptr);
  EXPECT_NE(input->method(), nullptr);
  EXPECT_EQ(input->targetGlyphSet.get(), chain->glyphSet.get());

  // The ribbon and its rim are built along the whole track.
  auto ribbons = chain->spline->GetComponents<Tarnwick::PlaneMesh>();
  ASSERT_EQ(ribbons.size(), 2u);
  for (Tarnwick::PlaneMesh* plane : ribbons) {
    ASSERT_TRUE(plane->Mesh);
    engine::Mesh* m = plane->Mesh->sharedMesh();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount(), 2 * static_cast<int>(chain->Track()->Vertices.size()));
  }

  BusCounter failed(GameEventType::PLAYER_FAILED);
  float limit = TrackSeconds(*chain) + 2;
  ASSERT_TRUE(StepUntil([&] { return failed.count > 0; }, static_cast<int>(limit / kFrame), kFrame))
      << "the leading ball never reached the end in " << limit << " s";
  EXPECT_LT(chain->maxDistance - chain->ballList.front()->distance, 1.0f);
  EXPECT_EQ(chain->ballsSpawnedTotal, std::min(chain->ballCount, chain->ballsSpawnedTotal));
  EXPECT_GT(chain->ballsSpawnedTotal, 1);

  // The wizard falls and the loss screen offers a restart, which plays the level again.
  StepFor(0.5f, kFrame);
  auto* wizard = engine::FindObjectOfType<WizardController>();
  ASSERT_NE(wizard, nullptr);
  auto* animator = wizard->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetCurrentStateName(), "Death");
  auto* loss = engine::FindObjectOfType<LossUI>(true);
  ASSERT_TRUE(loss && loss->panel && loss->restartBtn);
  ASSERT_TRUE(loss->panel->activeInHierarchy());
  const int before = chain->GetInstanceID();
  Press(loss->restartBtn->gameObject());
  ASSERT_TRUE(StepUntil(
      [&] {
        MoveBalls* c = Chain();
        return c && c->GetInstanceID() != before &&
               GameManager::Instance()->currentState == GameState::GAMEPLAY;
      },
      300, kFrame))
      << "the restart button did not play the level again";
  EXPECT_EQ(GameManager::Instance()->currentLevel, level);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), SceneOfLevel(level));
}

// The pace of a practised player: 2.6 drawing units a second (the panel is 1.25 units wide), a
// look at the ball of 0.6 s before each drawing. The last levels are tuned so that an average
// player wins them about half the time (glyphroll-difficulty measures it); a practised one wins
// every level.
TEST_P(LevelScene, APlayerDrawingAtHumanPaceWinsAndTheWinScreenMovesOn) {
  const int level = GetParam();
  constexpr float kFingerSpeed = 2.6f, kLook = 0.6f;
  Play(level);
  MoveBalls* chain = Chain();
  ASSERT_NE(chain, nullptr);
  BusCounter won(GameEventType::PLAYER_WON), failed(GameEventType::PLAYER_FAILED);
  std::mt19937 rng(static_cast<unsigned>(31 + level));
  float closest = chain->maxDistance;  // how near the leading ball came to the end
  int recognised = 0;
  struct Tally {
    int* n;
    void On(const GlyphPtr&) { ++*n; }
  } tally{&recognised};
  GlyphDestroyer::OnGlyphRecognized.Add(&tally, &Tally::On);

  int lastTarget = 0, drawings = 0;
  float waited = 0;
  const double start = engine::Time::time(), limit = 4 * TrackSeconds(*chain);
  auto elapsed = [&] { return engine::Time::time() - start; };
  while (won.count == 0 && failed.count == 0 && elapsed() < limit) {
    if (!chain->ballList.empty() && chain->ballList.front())
      closest = std::min(closest, chain->maxDistance - chain->ballList.front()->distance);
    GlyphBall* ball = LeadingBall();
    if (!ball || (ball->GetInstanceID() == lastTarget && waited < 1.0f)) {
      Step(kFrame);
      waited += kFrame;
      continue;
    }
    StepFor(kLook, kFrame);
    ball = LeadingBall();
    if (!ball) continue;
    DrawOnPanel(*ball->GetGlyph(), PlayStyle(rng), rng, kFingerSpeed);
    ++drawings;
    lastTarget = ball->GetInstanceID();
    waited = 0;
  }
  const double t = elapsed();
  GlyphDestroyer::OnGlyphRecognized.Remove(&tally, &Tally::On);
  std::printf(
      "level %d: %s after %.0f s, %d drawings (%d recognised) for %d balls, the leading ball came "
      "within "
      "%.1f of the end\n",
      level, won.count ? "won" : "not won", t, drawings, recognised, chain->ballCount, closest);
  ASSERT_EQ(won.count, 1) << "lost or out of time after " << t << " s";
  EXPECT_EQ(failed.count, 0);
  EXPECT_EQ(chain->ballsDestroyed, chain->ballCount);

  auto* win = engine::FindObjectOfType<WinUI>(true);
  ASSERT_TRUE(win && win->panel && win->nextBtn);
  StepFor(1.6f, kFrame);
  ASSERT_TRUE(win->panel->activeInHierarchy()) << "no win screen 1.5 s after the win";
  Press(win->nextBtn->gameObject());
  ASSERT_TRUE(StepUntil(
      [&] {
        return engine::SceneManager::GetActiveScene()->buildIndex() == SceneOfLevel(level + 1) &&
               Chain() && GameManager::Instance()->currentState == GameState::GAMEPLAY;
      },
      300, kFrame))
      << "the next button did not open the next level";
  EXPECT_EQ(GameManager::Instance()->currentLevel, level + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScene, ::testing::Range(0, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

class LevelContent : public ContentWorld {};

TEST_F(LevelContent, TheFirstLevelTeachesTheGameOnTheFirstRun) {
  Play(0, /*tutorialShown=*/false);
  auto* tutorial = engine::FindObjectOfType<Tutorial>(true);
  auto* gameplay = engine::FindObjectOfType<GameplayUI>(true);
  ASSERT_TRUE(tutorial && tutorial->panel && gameplay && gameplay->panel);
  EXPECT_FALSE(gameplay->panel->activeSelf()) << "the level bar waits for the tutorial";
  MoveBalls* chain = Chain();

  StepFor(1.3f, kFrame);
  ASSERT_TRUE(tutorial->panel->activeInHierarchy());
  EXPECT_TRUE(gameplay->panel->activeSelf());
  EXPECT_TRUE(chain->pause);
  GlyphBall* lead = LeadingBall();
  ASSERT_NE(lead, nullptr);
  ASSERT_TRUE(tutorial->arrowObject);
  EXPECT_TRUE(tutorial->arrowObject->transform()->IsChildOf(lead->transform()))
      << "the arrow points elsewhere";
  float held = lead->distance;
  StepFor(2, kFrame);
  EXPECT_EQ(lead->distance, held) << "the balls roll on during the tutorial";

  BusCounter destroyed(GameEventType::BALL_DESTROYED);
  std::mt19937 rng(3);
  DrawOnPanel(*lead->GetGlyph(), PlayStyle(rng), rng, 1.6f);
  ASSERT_TRUE(StepUntil([&] { return destroyed.count > 0; }, 180, kFrame))
      << "the drawing destroyed nothing";
  EXPECT_FALSE(tutorial->panel->activeSelf());
  EXPECT_FALSE(tutorial->arrowObject);
  EXPECT_FALSE(chain->pause);
  EXPECT_TRUE(GameManager::Instance()->progress.isTutorialShown);
}

// The balls of one level must not be told apart by their glyphs alone, and every ball colour
// must stay light under the dark ink of its glyph.
TEST_F(LevelContent, GlyphColoursTellTheBallsOfALevelApartAndCarryTheInk) {
  Play(0);
  const std::vector<engine::Color>& colours = GameManager::Instance()->glyphColors;
  ASSERT_GE(colours.size(), 18u);
  auto distance = [](engine::Color a, engine::Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
  };
  for (size_t i = 0; i < colours.size(); ++i) {
    const engine::Color c = colours[i];
    EXPECT_GE(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, 0.4f)
        << "colour " << i << " is too dark for the ink";
    for (size_t j = 0; j < i; ++j)
      EXPECT_GE(distance(c, colours[j]), 0.12f) << "colours " << j << " and " << i;
  }
  for (int scene = 1; scene <= 10; ++scene) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << "scene " << scene;
    const auto& glyphs = Chain()->glyphSet->glyphs;
    for (size_t i = 0; i < glyphs.size(); ++i)
      for (size_t j = 0; j < i; ++j) {
        auto ci = colours[static_cast<size_t>(GlyphBall::GlyphColorIndex(glyphs[i]->name))];
        auto cj = colours[static_cast<size_t>(GlyphBall::GlyphColorIndex(glyphs[j]->name))];
        EXPECT_GE(distance(ci, cj), 0.18f)
            << "scene " << scene << ": " << glyphs[j]->name << " and " << glyphs[i]->name;
      }
  }
}

// The wizard stands beside the track in every level: its stand clear of the ribbon and the balls
// on it, and away from where the balls come out.
TEST_F(LevelContent, TheWizardStandsClearOfTheTrackInEveryLevel) {
  Play(0);
  for (int scene = 1; scene <= 10; ++scene) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << "scene " << scene;
    Step(kFrame);  // the track is sampled when it starts
    auto* wizard = engine::FindObjectOfType<WizardController>();
    MoveBalls* chain = Chain();
    ASSERT_TRUE(wizard && chain && chain->Track()) << "scene " << scene;
    ASSERT_FALSE(chain->Track()->Vertices.empty()) << "scene " << scene;
    const engine::Vector3 w = wizard->transform()->position();
    auto flat = [&](engine::Vector3 p) { return std::hypot(p.x - w.x, p.z - w.z); };
    const auto& vertices = chain->Track()->Vertices;
    float nearest = 1e9f;
    for (const engine::Vector3& v : vertices) nearest = std::min(nearest, flat(v));
    EXPECT_GE(nearest, 2.5f) << "scene " << scene << ": the wizard stands on the track";
    EXPECT_GE(flat(vertices.front()), 4.0f)
        << "scene " << scene << ": the wizard stands at the start";
  }
}

// The ragdoll template is the wizard's figure: put in its place mid-cast it shows the same
// pose, bone for bone, at the same size.
TEST_F(LevelContent, TheRagdollTakesTheWizardsPlaceInTheSamePose) {
  Play(3);
  auto* wizard = engine::FindObjectOfType<WizardController>();
  ASSERT_TRUE(wizard && wizard->root);
  auto* animator = wizard->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  animator->Play("Cast");
  animator->Advance(0.2f);
  wizard->Ragdoll();
  EXPECT_FALSE(wizard->gameObject()->activeSelf());
  auto* ragdoll = engine::FindObjectOfType<RagdollController>();
  ASSERT_TRUE(ragdoll && ragdoll->root);
  int bones = 0;
  std::function<void(const engine::Transform*, const engine::Transform*)> same =
      [&](const engine::Transform* a, const engine::Transform* b) {
        ++bones;
        EXPECT_LT(engine::Quaternion::Angle(a->rotation(), b->rotation()), 0.5f)
            << a->gameObject()->name;
        // Only rotations are copied: the idle bob of the root may leave a hair of offset.
        EXPECT_LT(engine::Vector3::Distance(a->position(), b->position()), 0.1f)
            << a->gameObject()->name;
        ASSERT_EQ(a->childCount(), b->childCount()) << a->gameObject()->name;
        for (int i = 0; i < a->childCount(); ++i) same(a->GetChild(i), b->GetChild(i));
      };
  same(wizard->root.get(), ragdoll->root.get());
  EXPECT_GT(bones, 10);
}

TEST_F(LevelContent, DifficultyRisesFromTheFirstSceneToTheLast) {
  Play(0);
  struct Row {
    int glyphs, balls;
    float speed;
  };
  std::vector<Row> rows;
  for (int scene = 1; scene <= 10; ++scene) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << "scene " << scene;
    MoveBalls* chain = Chain();
    ASSERT_TRUE(chain && chain->glyphSet) << "scene " << scene;
    rows.push_back({chain->glyphSet->Length(), chain->ballCount, chain->pathSpeed});
  }
  EXPECT_EQ(rows.front().glyphs, 2) << "the first level deals two glyphs";
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GE(rows[i].glyphs, rows[i - 1].glyphs) << "scene " << i + 1;
    EXPECT_GE(rows[i].balls, rows[i - 1].balls) << "scene " << i + 1;
    EXPECT_GE(rows[i].speed, rows[i - 1].speed) << "scene " << i + 1;
  }
  EXPECT_GT(rows.back().glyphs, rows.front().glyphs);
  EXPECT_GT(rows.back().balls, rows.front().balls);
  EXPECT_GT(rows.back().speed, rows.front().speed);
}

}  // namespace
}  // namespace content_test
