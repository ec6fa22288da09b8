/*
 * Holds the component types and callable methods that data files refer to by name. Types are owned
 * by one list and indexed by name and by C++ type; methods are grouped under a type name and
 * method name, so a component type has to be registered before its methods. FindOn and IndexOn
 * turn a component into a name and index and back, both counting with the same isA test.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace engine {

namespace {
struct State {
  // Each type sits in its own allocation, so the pointers in both indexes stay valid when this
  // vector grows.
  std::vector<std::unique_ptr<ComponentType>> types;
  std::unordered_map<std::string, ComponentType*> byName;
  std::unordered_map<std::type_index, ComponentType*> byType;
  std::map<std::pair<std::string, std::string>, std::vector<std::unique_ptr<MethodEntry>>> methods;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

// Keeps names and types one to one: a taken name with another type, or a known type under a second
// name, throws before anything is changed.
void ComponentRegistry::Add(ComponentType type) {
  auto& s = S();
  if (auto it = s.byName.find(type.name); it != s.byName.end()) {
    if (it->second->type != type.type)
      throw std::logic_error("ComponentRegistry: the name \"" + type.name +
                             "\" is taken by another type");
    *it->second = std::move(type);  // same type again: refresh
    return;
  }
  if (auto it = s.byType.find(type.type); it != s.byType.end())
    throw std::logic_error("ComponentRegistry: the type of \"" + type.name +
                           "\" is already registered as \"" + it->second->name + "\"");
  s.types.push_back(std::make_unique<ComponentType>(std::move(type)));
  ComponentType* t = s.types.back().get();
  s.byName[t->name] = t;
  s.byType.emplace(t->type, t);
}

// GameObject and Transform are accepted without registration, since Register takes neither; any
// other type must already be known.
void ComponentRegistry::AddMethod(std::type_index type, const std::string& method, int arity,
                                  std::any fn, ArgumentBinder withArgument) {
  std::string typeName;
  if (type == typeid(GameObject))
    typeName = "GameObject";
  else if (type == typeid(Transform))
    typeName = "Transform";
  else if (const ComponentType* t = Find(type))
    typeName = t->name;
  else
    throw std::logic_error("ComponentRegistry::RegisterMethod(\"" + method +
                           "\"): register the component type first");
  auto& list = S().methods[{typeName, method}];
  auto m = std::make_unique<MethodEntry>();
  m->typeName = typeName;
  m->name = method;
  m->arity = arity;
  m->fn = std::move(fn);
  m->withArgument = std::move(withArgument);
  // Registering the same signature again replaces it, so start-up code may run twice.
  for (auto& old : list)
    if (old->fn.type() == m->fn.type()) {
      // The type held by the any is the std::function signature, so overloads taking int and float
      // stay side by side, while int and const int& decay to the same signature and replace each
      // other.
      old = std::move(m);
      return;
    }
  list.push_back(std::move(m));
}

const ComponentType* ComponentRegistry::Find(const std::string& typeName) {
  auto it = S().byName.find(typeName);
  return it == S().byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
  auto it = S().byType.find(type);
  return it == S().byType.end() ? nullptr : it->second;
}

// Looks up the exact dynamic type, so an unregistered class derived from a registered one yields
// null.
const ComponentType* ComponentRegistry::TypeOf(const Component& c) { return Find(typeid(c)); }

std::string ComponentRegistry::NameOf(const Component& c) {
  if (dynamic_cast<const Transform*>(&c)) return "Transform";
  const ComponentType* t = TypeOf(c);
  return t ? t->name : std::string();
}

Component* ComponentRegistry::FindOn(const GameObject& go, const std::string& typeName, int index) {
  if (typeName == "Transform") return index == 0 ? go.transform() : nullptr;
  const ComponentType* t = Find(typeName);
  if (!t) return nullptr;
  // The index drops only on a live match, because && stops at the first false test. For index 1
  // over A, B, A, the first A lowers it to 0, B is skipped and the second A is returned.
  for (auto& c : go.components())
    if (Object::IsAlive(c.get()) && t->isA(c.get()) && index-- == 0) return c.get();
  return nullptr;
}

// Counts the live components before this one that are of its registered type or derive from it,
// giving the index FindOn expects. An unregistered or unattached component gets 0.
int ComponentRegistry::IndexOn(const Component& c) {
  const ComponentType* t = TypeOf(c);
  if (!t || !c.gameObject()) return 0;
  int index = 0;
  for (auto& other : c.gameObject()->components()) {
    if (other.get() == &c) return index;
    if (Object::IsAlive(other.get()) && t->isA(other.get())) ++index;
  }
  return index;
}

// The pointers belong to the registry, and registering the same signature again destroys the entry
// it replaces, so they should not be held across registrations.
std::vector<const MethodEntry*> ComponentRegistry::FindMethods(const std::string& typeName,
                                                               const std::string& method) {
  std::vector<const MethodEntry*> out;
  auto it = S().methods.find({typeName, method});
  if (it != S().methods.end())
    for (auto& m : it->second) out.push_back(m.get());
  return out;
}

// The enabled flag comes from Behaviour and not from the type's own list, so even an unregistered
// behaviour shows it.
std::vector<FieldInfo> ComponentRegistry::ListFields(Component& c) {
  std::vector<FieldInfo> out;
  if (auto* b = dynamic_cast<Behaviour*>(&c))
    out.push_back({"enabled", "bool", b->enabled() ? "true" : "false"});
  if (const ComponentType* t = TypeOf(c)) {
    auto fields = t->list(c);
    out.insert(out.end(), fields.begin(), fields.end());
  }
  return out;
}

std::vector<std::string> ComponentRegistry::TypeNames() {
  std::vector<std::string> out;
  for (auto& t : S().types) out.push_back(t->name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
