#pragma once
// Events wired in data files: an engine::Event field persisted as a list of (target, method)
// entries, e.g. a button's click event calling WinUI.NextButtonPressed. Methods are registered by
// name (ComponentRegistry::RegisterMethod). A wired listener holds a handle to its target and skips the
// call once the target is destroyed; it is added with the target as its key, so
// `event.Remove(target)` removes it.
// Depends on: engine/core (Object, Event).
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Json.h"

namespace engine {

// A method callable by name: a type-erased std::function<void(Object*, std::decay_t<Args>...)>.
struct MethodEntry {
  std::string typeName, name;
  int arity = 0;
  std::any fn;
  // Methods of one bool, number, enumeration or string parameter may be wired with a fixed
  // argument written in the file ({"target": ..., "method": "SetActive", "argument": false}):
  // this returns the call with that argument, or null with `error` set.
  std::function<std::function<void(Object*)>(const Json& argument, std::string& error)>
      withArgument;
};

// One persisted listener of an event field.
struct EventWire {
  Ref<Object> target;  // a GameObject or a component
  std::string method;
  Json argument;  // null when the method gets the event's own arguments
};

class EventWiring {
 public:
  // Binds `method` of `target` to `event`; false when the method's parameters do not match the
  // event's (a method without parameters fits every event).
  template <class... Args>
  static bool Bind(Event<Args...>& event, Object* target, const MethodEntry& method) {
    Ref<Object> ref(target);
    if (auto* f = std::any_cast<std::function<void(Object*, std::decay_t<Args>...)>>(&method.fn)) {
      auto fn = *f;
      event.Add(target, [ref, fn](Args... a) {
        if (Object* t = ref.get()) fn(t, a...);
      });
    } else if (auto* f0 = std::any_cast<std::function<void(Object*)>>(&method.fn)) {
      auto fn = *f0;
      event.Add(target, [ref, fn](Args...) {
        if (Object* t = ref.get()) fn(t);
      });
    } else {
      return false;
    }
    return true;
  }

  // Binds `method` of `target` with a fixed argument; false (with `error` when the value does not
  // fit) when the method cannot take it.
  template <class... Args>
  static bool BindWithArgument(Event<Args...>& event, Object* target, const MethodEntry& method,
                               const Json& argument, std::string& error) {
    if (!method.withArgument) return false;
    std::function<void(Object*)> call = method.withArgument(argument, error);
    if (!call) return false;
    Ref<Object> ref(target);
    event.Add(target, [ref, call](Args...) {
      if (Object* t = ref.get()) call(t);
    });
    return true;
  }

  // The listeners an event field got from its file, for saving it again. Entries are kept per
  // event address and owner (the component holding the field), and only those whose target is
  // alive and still listening are returned (any owner when ownerId is negative).
  static void Remember(const void* event, int ownerId, EventWire wire);
  static void Forget(const void* event);
  template <class... Args>
  static std::vector<EventWire> Wires(const Event<Args...>& event, int ownerId) {
    std::vector<EventWire> out;
    for (EventWire& w : WiresAt(&event, ownerId))
      if (Object* t = w.target.get(); t && event.Contains(t)) out.push_back(w);
    return out;
  }

 private:
  static std::vector<EventWire> WiresAt(const void* event, int ownerId);
};

}  // namespace engine
