/*
 * Numbers objects from a rising counter and keeps the table from id to live object that handles
 * consult. Leaving the table and being freed are separate steps: MarkDestroyed does the first, and
 * the destructor's erase then finds nothing to remove.
 */
#include "engine/core/Object.h"

#include <unordered_map>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Never destroyed: objects owned by static state (open scenes at exit) still need it while
// they go.
std::unordered_map<int, Object*>& LiveTable() {
  static auto* table = new std::unordered_map<int, Object*>();
  return *table;
}
// Starts at 1 because 0 means no object, as in an empty Ref.
int g_nextId = 1;
}  // namespace

Object::Object() : instanceId_(g_nextId++) { LiveTable()[instanceId_] = this; }

Object::~Object() { LiveTable().erase(instanceId_); }

bool Object::IsAlive(int instanceId) {
  return instanceId != 0 && LiveTable().count(instanceId) != 0;
}

Object* Object::FindByInstanceId(int instanceId) {
  auto it = LiveTable().find(instanceId);
  return it == LiveTable().end() ? nullptr : it->second;
}

void Object::MarkDestroyed() {
  destroyed_ = true;
  LiveTable().erase(instanceId_);
}

void Object::DestroyNow() { MarkDestroyed(); }

void Object::Destroy(Object* obj, float delay) {
  if (!IsAlive(obj)) return;
  // Passes the id, since the object may be gone before the delay ends.
  Runtime::Instance().ScheduleDestroy(obj->instanceId_, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!IsAlive(obj)) return;
  obj->DestroyNow();
}

}  // namespace engine
