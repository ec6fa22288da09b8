#pragma once
// Counts one kind of event on the game's bus while alive: the tests and the difficulty tool watch
// levels being won and lost with it.
#include "game/spine/EventManager.h"
#include "game/spine/GameEventType.h"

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
