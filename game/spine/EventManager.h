#pragma once
// The game-wide event bus: payload-free events by GameEventType. Components subscribe a member
// function of theirs when enabled and unsubscribe the same pair when disabled; a listener is
// equal to another bound to the same object and member function, so unsubscribing with a fresh
// listener works. Delivery is synchronous, in subscription order; a listener may trigger another
// event, which is delivered completely before the outer delivery goes on. Main thread only.
// Depends on: engine/core Event.
#include <map>
#include <type_traits>

#include "engine/core/Event.h"
#include "game/spine/GameEventType.h"

class EventManager {
 public:
  // The bus, created on first use and never destroyed.
  static EventManager& Instance();

  // T is taken from the operation, so a handler declared in a base class binds to `this` as well.
  // Appends the listener (target, operation) to the event's list; the same pair added twice is
  // called twice.
  template <class T>
  void StartListening(GameEventType eventName, std::type_identity_t<T>* target,
                      void (T::*operation)()) {
    eventDictionary[eventName].Add(target, operation);
  }

  // Removes every listener equal to (target, operation); nothing happens if there is none.
  template <class T>
  void StopListening(GameEventType eventName, std::type_identity_t<T>* target,
                     void (T::*operation)()) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) return;
    for (int before = it->second.Count();; before = it->second.Count()) {
      it->second.Remove(target, operation);
      if (it->second.Count() == before) break;
    }
  }

  // The event of `eventName`, created empty on first use, for Behaviour::Subscribe: a component
  // listens while enabled and leaves when disabled or destroyed.
  engine::Event<>& EventOf(GameEventType eventName) { return eventDictionary[eventName]; }

  // Calls the event's current listeners, in subscription order, before returning.
  void TriggerEvent(GameEventType eventName);

  // One event per type that has ever had a listener; an event whose last listener left stays.
  std::map<GameEventType, engine::Event<>> eventDictionary;

 private:
  EventManager() = default;
};
