#pragma once
// Component types known to the data files, by name: how to create one, read, write and list its
// fields, and which of its methods events in files may call. Each library registers its own
// components from one explicit function (RegisterEngineComponents(), RegisterSplineComponents(),
// ...) that the program calls at start-up, so no registration depends on static initialisers.
//
//   ComponentRegistry::Register<MoveBalls>("MoveBalls");
//   ComponentRegistry::RegisterMethod<WinUI>("NextButtonPressed", &WinUI::NextButtonPressed);
//
// Depends on: engine/core, JsonReader, JsonWriter, FieldList, EventWiring.
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/EventWiring.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/JsonReader.h"
#include "engine/scene/JsonWriter.h"

namespace engine {

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  bool allowUnknownKeys = false;
  std::function<std::unique_ptr<Component>()> create;  // null for Transform (one per object)
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<void(Component&, Json&, SaveContext&)> write;
  std::function<std::vector<FieldInfo>(Component&)> list;
  std::function<bool(const Component*)> isA;  // the component is a T (or derives from it)
};

struct ComponentOptions {
  // Keys in files that no field asks for are ignored instead of failing the load.
  bool allowUnknownKeys = false;
};

class ComponentRegistry {
 public:
  using Options = ComponentOptions;

  // Registers T under `typeName`. Registering the same type again is harmless; another type
  // under a taken name is a programming error (std::logic_error).
  template <class T> static void Register(const std::string& typeName, Options options = {}) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "Transform is built in");
    ComponentType t;
    t.name = typeName;
    t.type = typeid(T);
    t.allowUnknownKeys = options.allowUnknownKeys;
    if constexpr (std::is_default_constructible_v<T>)
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    t.read = [allow = options.allowUnknownKeys](Component& c, const Json& j, LoadContext& ctx) {
      JsonReader::ReadRecord(j, static_cast<T&>(c), ctx, allow, {"type", "enabled"});
    };
    t.write = [](Component& c, Json& out, SaveContext& ctx) {
      JsonWriter::WriteRecord(static_cast<T&>(c), out, ctx);
    };
    t.list = [](Component& c) { return FieldList::Of(static_cast<T&>(c)); };
    t.isA = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    Add(std::move(t));
  }

  // Makes `method` of T callable by name from event fields in files. T is a registered
  // component type or GameObject. Overloads of one name are allowed if their parameters differ.
  // Parameters match an event's after removing references and const (a method taking
  // const GlyphMatch& fits an Event<int, GlyphMatch>).
  template <class T, class... Args>
  static void RegisterMethod(const std::string& method, void (T::*fn)(Args...)) {
    AddMethod(typeid(T), method, sizeof...(Args),
              std::function<void(Object*, std::decay_t<Args>...)>(
                  [fn](Object* o, std::decay_t<Args>... a) { (static_cast<T*>(o)->*fn)(a...); }),
              WithArgument<T>(fn));
  }
  template <class T, class... Args>
  static void RegisterMethod(const std::string& method, void (T::*fn)(Args...) const) {
    AddMethod(typeid(T), method, sizeof...(Args),
              std::function<void(Object*, std::decay_t<Args>...)>(
                  [fn](Object* o, std::decay_t<Args>... a) { (static_cast<T*>(o)->*fn)(a...); }),
              WithArgument<T>(fn));
  }

  static const ComponentType* Find(const std::string& typeName);
  static const ComponentType* Find(std::type_index type);
  // The registered type of a component's dynamic type (exactly), or null.
  static const ComponentType* TypeOf(const Component& c);
  // Registered name of a component's type ("Transform" for transforms), or empty.
  static std::string NameOf(const Component& c);
  // The `index`-th component of `go` that is a `typeName` ("Transform" included), or null.
  static Component* FindOn(const GameObject& go, const std::string& typeName, int index);
  // Index of `c` among the components of its object that are of its registered type.
  static int IndexOn(const Component& c);
  // The methods named `method` registered for `typeName`, in registration order.
  static std::vector<const MethodEntry*> FindMethods(const std::string& typeName,
                                                     const std::string& method);
  // Fields of a component, with "enabled" first for behaviours.
  static std::vector<FieldInfo> ListFields(Component& c);
  static std::vector<std::string> TypeNames();

 private:
  static void Add(ComponentType type);
  using ArgumentBinder = std::function<std::function<void(Object*)>(const Json&, std::string&)>;
  static void AddMethod(std::type_index type, const std::string& method, int arity, std::any fn,
                        ArgumentBinder withArgument);

  // A fixed argument from a file, converted to the parameter type P; false with `error` if it
  // does not fit.
  template <class P> static bool ArgumentFromJson(const Json& j, P& out, std::string& error) {
    if constexpr (std::is_same_v<P, bool>) {
      if (!j.is_boolean()) return error = "expected true or false, got " + DescribeJson(j), false;
      out = j.get<bool>();
    } else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
      if (!j.is_number_integer())
        return error = "expected an integer, got " + DescribeJson(j), false;
      out = static_cast<P>(j.get<long long>());
    } else if constexpr (std::is_floating_point_v<P>) {
      if (!j.is_number()) return error = "expected a number, got " + DescribeJson(j), false;
      out = static_cast<P>(j.get<double>());
    } else {
      if (!j.is_string()) return error = "expected a string, got " + DescribeJson(j), false;
      out = j.get<std::string>();
    }
    return true;
  }
  template <class T, class M, class... Args> static ArgumentBinder WithArgumentImpl(M fn) {
    if constexpr (sizeof...(Args) == 1) {
      using P = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
      if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P> ||
                    std::is_same_v<P, std::string>) {
        return [fn](const Json& j, std::string& error) -> std::function<void(Object*)> {
          P value{};
          if (!ArgumentFromJson(j, value, error)) return {};
          return [fn, value](Object* o) { (static_cast<T*>(o)->*fn)(value); };
        };
      }
    }
    return {};
  }
  template <class T, class... Args> static ArgumentBinder WithArgument(void (T::*fn)(Args...)) {
    return WithArgumentImpl<T, decltype(fn), Args...>(fn);
  }
  template <class T, class... Args>
  static ArgumentBinder WithArgument(void (T::*fn)(Args...) const) {
    return WithArgumentImpl<T, decltype(fn), Args...>(fn);
  }
};

}  // namespace engine
