#pragma once
// Counts one kind of event on the game's bus while alive (the level and content tests).
#include "game/spine/EventManager.h"
#include "game/spine/GameEventType.h"

namespace game_test {

struct BusCounter {
  explicit BusCounter(GameEventType t) : type(t) {
    EventManager::Instance().StartListening(type, this, &BusCounter::On);
  }
  ~BusCounter() { EventManager::Instance().StopListening(type, this, &BusCounter::On); }
  BusCounter(const BusCounter&) = delete;
  BusCounter& operator=(const BusCounter&) = delete;
  void On() { ++count; }
  GameEventType type;
  int count = 0;
};

}  // namespace game_test
