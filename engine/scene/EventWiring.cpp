/*
 * Remembers which listeners an event field got from its file, keyed by the event's address. Since
 * an address can be reused, each slot also records its owner's id, which is checked on writing and
 * reading.
 */
#include "engine/scene/EventWiring.h"

#include <unordered_map>

namespace engine {

namespace {
struct Slot {
  int ownerId = 0;
  std::vector<EventWire> wires;
};
std::unordered_map<const void*, Slot>& Table() {
  static std::unordered_map<const void*, Slot> table;
  return table;
}
// Table size that triggers the next sweep. It is reset to twice the survivors, at least 256, so
// 200 left gives 400 and sweeps stay rare as the table grows.
size_t g_sweepAt = 256;

// Entries of destroyed owners would otherwise pile up over scene loads.
void Sweep() {
  auto& t = Table();
  if (t.size() < g_sweepAt) return;
  for (auto it = t.begin(); it != t.end();)
    it = (it->second.ownerId != 0 && !Object::IsAlive(it->second.ownerId)) ? t.erase(it)
                                                                           : std::next(it);
  g_sweepAt = std::max<size_t>(256, t.size() * 2);
}
}  // namespace

void EventWiring::Remember(const void* event, int ownerId, EventWire wire) {
  Sweep();
  Slot& s = Table()[event];
  if (s.ownerId != ownerId) s = Slot{ownerId, {}};  // the address now belongs to another field
  s.wires.push_back(std::move(wire));
}

void EventWiring::Forget(const void* event) { Table().erase(event); }

std::vector<EventWire> EventWiring::WiresAt(const void* event, int ownerId) {
  auto it = Table().find(event);
  if (it == Table().end()) return {};
  int owner = it->second.ownerId;
  // A negative ownerId skips the match, but a dead owner's wires are still withheld.
  if (ownerId >= 0 && owner != ownerId) return {};
  if (owner != 0 && !Object::IsAlive(owner)) return {};
  return it->second.wires;
}

}  // namespace engine
