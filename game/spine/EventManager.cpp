#include "game/spine/EventManager.h"

EventManager& EventManager::Instance() {
  static EventManager* instance = new EventManager;  // lives for the whole run
  return *instance;
}

void EventManager::TriggerEvent(GameEventType eventName) {
  auto it = eventDictionary.find(eventName);
  if (it == eventDictionary.end()) return;
  // Invoke walks a snapshot, so a listener may subscribe, unsubscribe or trigger re-entrantly
  // (even insert a new type into the map) without disturbing this delivery.
  it->second.Invoke();
}
