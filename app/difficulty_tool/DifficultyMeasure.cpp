/*
 * Plays levels in a headless game and boils the plays down to a summary. Start writes a fresh save
 * file, brings up the game and creates a disabled HumanPlayer. It has to succeed before PlayLevel,
 * which uses that player. For each play PlayLevel has OpenLevel load the level anew, then steps
 * the shared runtime frame by frame until the bus reports a win or a loss or time runs out.
 * Summarise works on the results alone and needs no running game.
 */
#include "DifficultyMeasure.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GameApp.h"
#include "engine/core/Engine.h"
#include "game/level/GlyphBall.h"
#include "game/level/MoveBalls.h"
#include "game/spine/BusCounter.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"
#include "game/spine/PlayerData.h"

// With no plays the summary keeps its zeros, which also keeps the divisions and closest.front()
// below away from an empty list.
LevelSummary Summarise(int level, const std::vector<PlayResult>& plays) {
  LevelSummary s;
  s.level = level;
  s.plays = static_cast<int>(plays.size());
  if (plays.empty()) return s;
  std::vector<float> closest;
  int won = 0, drawings = 0, misdrawn = 0;
  double seconds = 0;
  for (const PlayResult& p : plays) {
    won += p.won ? 1 : 0;
    closest.push_back(p.closest);
    seconds += p.seconds;
    drawings += p.drawings;
    misdrawn += p.misdrawn;
  }
  std::sort(closest.begin(), closest.end());
  s.winRate = static_cast<float>(won) / s.plays;
  s.tightest = closest.front();
  // The upper median: with 4 plays this is index 2, the third smallest.
  s.medianClosest = closest[closest.size() / 2];
  s.meanSeconds = static_cast<float>(seconds / s.plays);
  s.misdrawShare = drawings ? static_cast<float>(misdrawn) / drawings : 0.0f;
  return s;
}

DifficultyMeasure::DifficultyMeasure(std::string dataDir) : dataDir_(std::move(dataDir)) {}

// app_ is still null when Start failed before creating the game or was not called. The HumanPlayer
// belongs to its game object and is not deleted here.
DifficultyMeasure::~DifficultyMeasure() {
  if (app_) app_->Shutdown();
  delete app_;
}

std::string DifficultyMeasure::Start() {
  // Every level is met as by a player coming from the level before: the tutorial is done.
  PlayerData record;
  record.isTutorialShown = true;
  std::error_code ec;
  std::filesystem::create_directories(dataDir_ + "/SaveGame", ec);
  if (ec) return "cannot create " + dataDir_ + "/SaveGame: " + ec.message();
  std::ofstream out(dataDir_ + "/SaveGame/data.bin", std::ios::binary | std::ios::trunc);
  auto bytes = record.ToBytes();
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) return "cannot write the save file in " + dataDir_;
  // Closed before the game starts, so the whole record has left the stream's buffer by then.
  out.close();

  GameOptions o;
  o.headless = true;
  o.dataDir = dataDir_;
  app_ = new GameApp(o);
  if (std::string err = app_->Start(); !err.empty()) return err;
  engine::Input::SetScreenSize({720, 1280});
  engine::GameObject* go = engine::GameObject::Create("Human Player");
  engine::GameObject::DontDestroyOnLoad(go);
  player_ = go->AddComponent<HumanPlayer>();
  // Stays off until PlayLevel has seeded it with Begin.
  player_->SetEnabled(false);
  return {};
}

bool DifficultyMeasure::OpenLevel(int level, float dt) {
  engine::Runtime& rt = engine::Runtime::Instance();
  // Let the manager start (it asks for the stored level), then open the level asked for.
  for (int i = 0; i < 600 && !GameManager::Instance(); ++i) rt.Step(dt);
  GameManager* gm = GameManager::Instance();
  if (!gm) return false;
  int before = 0;
  // The old chain's id tells it apart from the one the load brings; without it the chain of the
  // previous play could pass for the new level. 600 frames at 1/60 s give the load 10 s of game
  // time.
  if (MoveBalls* chain = engine::FindObjectOfType<MoveBalls>()) before = chain->GetInstanceID();
  gm->LoadLevelNumber(level);
  for (int i = 0; i < 600; ++i) {
    rt.Step(dt);
    MoveBalls* chain = engine::FindObjectOfType<MoveBalls>();
    if (chain && chain->GetInstanceID() != before && gm->currentState == GameState::GAMEPLAY)
      return true;
  }
  return false;
}

std::vector<PlayResult> DifficultyMeasure::PlayLevel(int level, int plays, const PlayerModel& model,
                                                     unsigned seed, float dt) {
  std::vector<PlayResult> out;
  engine::Runtime& rt = engine::Runtime::Instance();
  for (int i = 0; i < plays; ++i) {
    if (!OpenLevel(level, dt)) break;
    MoveBalls* chain = engine::FindObjectOfType<MoveBalls>();
    // Counted from here, after the level opened, so events of the previous play do not end this
    // one.
    BusCounter won(GameEventType::PLAYER_WON), failed(GameEventType::PLAYER_FAILED);
    PlayerModel m = model;
    m.seed = seed + static_cast<unsigned>(i);
    player_->Begin(m);
    player_->SetEnabled(true);
    PlayResult r;
    r.closest = chain->maxDistance;
    // A play that neither wins nor loses in four times the track's time is a loss.
    const double limit = 4.0 * (chain->maxDistance - 1) / std::max(chain->pathSpeed, 0.01f);
    const double start = engine::Time::time();
    while (won.count == 0 && failed.count == 0 && engine::Time::time() - start < limit) {
      rt.Step(dt);
      if (!chain->ballList.empty() && chain->ballList.front())
        r.closest = std::min(r.closest, chain->maxDistance - chain->ballList.front()->distance);
    }
    // A timeout leaves both counts at 0 and so is not a win; neither is a play that reported both.
    r.won = won.count > 0 && failed.count == 0;
    r.seconds = static_cast<float>(engine::Time::time() - start);
    r.closest = std::max(r.closest, 0.0f);
    r.drawings = player_->drawings;
    r.misdrawn = player_->misdrawn;
    player_->SetEnabled(false);
    out.push_back(r);
  }
  return out;
}
