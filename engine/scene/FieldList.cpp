/*
 * Labels an object for display: "none" when it is not alive, "Ball (MoveBalls)" for a component on
 * a game object, otherwise its own name.
 */
#include "engine/scene/FieldList.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

std::string FieldList::NameOf(const Object* o) {
  if (!Object::IsAlive(o)) return "none";
  if (auto* c = dynamic_cast<const Component*>(o)) {
    std::string type = ComponentRegistry::NameOf(*c);
    return (c->gameObject() ? c->gameObject()->name : c->name) + " (" +
           (type.empty() ? "component" : type) + ")";
  }
  return o->name;
}

}  // namespace engine
