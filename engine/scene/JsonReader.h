#pragma once
// Loading: the JSON reader archive and the state of one file being read.
//
// Field syntax (see SceneFile.h for the file layout):
//   bool, integers, float, double, std::string   JSON values; floats also "NaN", "Infinity"
//   enumerations                                 integers, or names registered with EnumNames
//   Vector2/3/4                                  [x, y], [x, y, z], [x, y, z, w]
//   Quaternion                                   Euler degrees [x, y, z] (or [x, y, z, w])
//   Color                                        [r, g, b] / [r, g, b, a] or "#RRGGBB" /
//                                                "#RRGGBBAA"
//   Rect                                         [x, y, width, height]
//   std::vector<T>, std::array<T, N>             [...]; std::optional<T>: null or the value
//   records with Reflect                         {...fields}; std::shared_ptr / unique_ptr to a
//                                                record: null or {...} (stored by value)
//   Ref<GameObject | Transform | component>      {"ref": id} or {"ref": id, "component": "Type"}
//                                                (+ "index": n for the n-th of that type)
//   std::shared_ptr<Asset>, Ref<Asset>           {"asset": "glyphsets/Level1.json"}
//   Prefab                                       {"prefab": "prefabs/GlyphBall.json"} or
//                                                {"ref": id}
//   Event<Args...>                               [{"target": {"ref": 12, "component": "WinUI"},
//                                                  "method": "NextButtonPressed"}, ...]; an
//                                                entry may add "argument": a bool, number or
//                                                string passed to a one-parameter method
//                                                instead of the event's
// A missing key keeps the field's value; a key no field asks for is an error. References may point
// forward: they are resolved once every object of the file exists.
// Depends on: engine/core, Json, Reflection, AssetRegistry, Prefab, EventWiring.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/EventWiring.h"
#include "engine/scene/Json.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Reflection.h"

namespace engine {

// A reference as written: {"ref": id, "component": "Type", "index": n}; in-memory copies also use
// {"instance": instanceId} for objects outside the copied subtree.
struct SceneRefSpec {
  int fileId = 0;
  int instanceId = 0;
  std::string component;
  int index = 0;
};

// What is being read (the FilePlace parts), for messages.
class LoadContext : public FilePlace {
 public:
  std::string file;            // as named in messages: "scenes/Level1.json"
  std::string kind = "scene";  // "scene", "prefab", "asset"
  int ownerId = 0;             // the component whose fields are read
  bool copy = false;           // an in-memory copy (Instantiate of a live object)
  std::unordered_map<int, std::shared_ptr<Object>>* liveAssets =
      nullptr;                                   // copy: assets by instance id
  std::unordered_map<int, GameObject*> objects;  // file id -> object
  std::vector<std::function<void()>> fixups;     // reference resolution, once all objects exist
  std::vector<std::function<void()>> hooks;      // OnAfterDeserialize, after the fixups

  [[noreturn]] void Fail(const std::string& message) const { FailAt(Where(), message); }
  [[noreturn]] void FailAt(const std::string& where, const std::string& message) const;

  SceneRefSpec ParseRef(const Json& j) const;
  // What a reference names: a GameObject, or a component when the reference names one. Null only
  // for an instance reference whose object is gone. Fails when it names nothing in the file.
  Object* Resolve(const SceneRefSpec& ref, const std::string& where) const;
  // The asset path of {"asset": path}; fails on anything else, or a path leaving the assets folder.
  std::string AssetPath(const Json& j) const;
  void CheckInsideAssets(const std::string& path, const char* what) const;
  // Copies only: {"instance": id} of an asset.
  bool IsInstanceRef(const Json& j) const;
  std::shared_ptr<Object> InstanceAsset(const Json& j) const;
  Object* InstanceObject(const Json& j) const;
  void ReadPrefab(const Json& j, Prefab& prefab);
  // Parses one event entry; the method is looked up once the target is known.
  void ParseWire(const Json& j, SceneRefSpec& target, std::string& method, Json& argument) const;
  // The methods of that name of the target's type; fails when there is none.
  std::vector<const MethodEntry*> FindMethods(Object* target, const SceneRefSpec& ref,
                                              const std::string& method,
                                              const std::string& where) const;
  // Registered name of a type ("Transform", "GameObject", "MoveBalls"), or "the field's type".
  static std::string TypeLabel(std::type_index type);
  static std::string ObjectLabel(const GameObject* go);

  long long ReadSigned(const Json& j, long long lo, long long hi) const;
  unsigned long long ReadUnsigned(const Json& j, unsigned long long hi) const;
  long long ReadEnum(const Json& j, std::type_index type, long long lo, long long hi) const;
  double ReadNumber(const Json& j, bool single) const;
  std::vector<float> ReadFloats(const Json& j, size_t minCount, size_t maxCount,
                                const char* shape) const;
  Quaternion ReadRotation(const Json& j) const;
  Color ReadColor(const Json& j) const;
  [[noreturn]] void Expected(const char* what, const Json& got) const;
};

// Collects the field names of a record (for "did you mean" in messages).
struct FieldNames {
  static constexpr bool kLoading = false;
  static constexpr bool kSaving = false;
  std::vector<std::string> names;
  template <class T> FieldNames& operator()(const char* key, T&) {
    names.emplace_back(key);
    return *this;
  }
};

class JsonReader {
 public:
  static constexpr bool kLoading = true;
  static constexpr bool kSaving = false;

  JsonReader(const Json& object, LoadContext& ctx, bool allowUnknownKeys = false)
      : object_(object), ctx_(ctx), allowUnknown_(allowUnknownKeys) {}

  template <class T> JsonReader& operator()(const char* key, T& field) {
    auto it = object_.find(key);
    if (it == object_.end()) return *this;
    used_.emplace_back(key);
    ctx_.path.emplace_back(key);
    Read(*it, field, ctx_);
    ctx_.path.pop_back();
    return *this;
  }
  // Marks a key read by someone else (a component's "type").
  void Skip(const char* key) { used_.emplace_back(key); }
  // Fails on a key that no field asked for; `names` lists the record's fields, for a suggestion.
  void Finish(const std::function<std::vector<std::string>()>& names = {}) const;
  LoadContext& context() { return ctx_; }

  // A record's fields from a JSON object; schedules its OnAfterDeserialize.
  template <class T>
  static void ReadRecord(const Json& j, T& record, LoadContext& ctx, bool allowUnknownKeys = false,
                         std::initializer_list<const char*> skip = {}) {
    if (!j.is_object()) ctx.Expected("an object", j);
    JsonReader r(j, ctx, allowUnknownKeys);
    for (const char* k : skip) r.Skip(k);
    if constexpr (Reflectable<T, JsonReader>) ReflectFields(r, record);
    r.Finish([p = &record] {
      FieldNames names;
      if constexpr (Reflectable<T, FieldNames>) ReflectFields(names, *p);
      (void)p;
      return std::move(names.names);
    });
    if constexpr (HasAfterDeserialize<T>) {
      T* p = &record;
      std::string where = ctx.Where();
      ctx.hooks.push_back([p, where] {
        try {
          p->OnAfterDeserialize();
        } catch (const LoadError&) {
          throw;
        } catch (const std::exception& e) {
          throw LoadError(where, std::string("OnAfterDeserialize failed: ") + e.what());
        }
      });
    }
  }

  template <class T> static void Read(const Json& j, T& v, LoadContext& ctx);

 private:
  template <class T> static void ReadRef(const Json& j, Ref<T>& ref, LoadContext& ctx);
  template <class T> static std::shared_ptr<T> ReadAsset(const Json& j, LoadContext& ctx);
  template <class T> static T* CastRef(Object* o, const std::string& where, const LoadContext& ctx);
  template <class... A> static void ReadEvent(const Json& j, Event<A...>& ev, LoadContext& ctx);
  template <class T> static void ReadElement(const Json& j, size_t i, T& v, LoadContext& ctx) {
    ctx.path.push_back(IndexStep(i));
    Read(j, v, ctx);
    ctx.path.pop_back();
  }

  const Json& object_;
  LoadContext& ctx_;
  bool allowUnknown_;
  std::vector<std::string> used_;
};

template <class> inline constexpr bool kUnsupportedField = false;

template <class T> void JsonReader::Read(const Json& j, T& v, LoadContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) ctx.Expected("true or false", j);
    v = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    v = static_cast<T>(ctx.ReadEnum(j, typeid(T),
                                    static_cast<long long>(std::numeric_limits<U>::min()),
                                    std::is_unsigned_v<U> && sizeof(U) >= sizeof(long long)
                                        ? std::numeric_limits<long long>::max()
                                        : static_cast<long long>(std::numeric_limits<U>::max())));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    v = static_cast<T>(
        ctx.ReadSigned(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else if constexpr (std::is_integral_v<T>) {
    v = static_cast<T>(ctx.ReadUnsigned(j, std::numeric_limits<T>::max()));
  } else if constexpr (std::is_same_v<T, float>) {
    v = static_cast<float>(ctx.ReadNumber(j, true));
  } else if constexpr (std::is_same_v<T, double>) {
    v = ctx.ReadNumber(j, false);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) ctx.Expected("a string", j);
    v = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector2>) {
    auto f = ctx.ReadFloats(j, 2, 2, "[x, y]");
    v = {f[0], f[1]};
  } else if constexpr (std::is_same_v<T, Vector3>) {
    auto f = ctx.ReadFloats(j, 3, 3, "[x, y, z]");
    v = {f[0], f[1], f[2]};
  } else if constexpr (std::is_same_v<T, Vector4>) {
    auto f = ctx.ReadFloats(j, 4, 4, "[x, y, z, w]");
    v = {f[0], f[1], f[2], f[3]};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    v = ctx.ReadRotation(j);
  } else if constexpr (std::is_same_v<T, Color>) {
    v = ctx.ReadColor(j);
  } else if constexpr (std::is_same_v<T, Rect>) {
    auto f = ctx.ReadFloats(j, 4, 4, "[x, y, width, height]");
    v = {f[0], f[1], f[2], f[3]};
  } else if constexpr (detail::IsVector<T>::value) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) ctx.Expected("a list", j);
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool b = false;
        ReadElement(j[i], i, b, ctx);
        v[i] = b;
      } else {
        ReadElement(j[i], i, v[i], ctx);
      }
    }
  } else if constexpr (detail::IsStdArray<T>::value) {
    if (!j.is_array() || j.size() != v.size())
      ctx.Fail("expected a list of " + std::to_string(v.size()) + " values, got " +
               DescribeJson(j) +
               (j.is_array() ? " of " + std::to_string(j.size()) : std::string()));
    for (size_t i = 0; i < v.size(); ++i) ReadElement(j[i], i, v[i], ctx);
  } else if constexpr (detail::IsOptional<T>::value) {
    if (j.is_null()) {
      v.reset();
    } else {
      v.emplace();
      Read(j, *v, ctx);
    }
  } else if constexpr (detail::IsRef<T>::value) {
    ReadRef(j, v, ctx);
  } else if constexpr (detail::IsSharedPtr<T>::value || detail::IsUniquePtr<T>::value) {
    using E = typename T::element_type;
    if constexpr (detail::IsSharedPtr<T>::value && std::is_base_of_v<Object, E>) {
      v = ReadAsset<E>(j, ctx);
    } else {
      static_assert(!std::is_base_of_v<Object, E>, "unique_ptr fields cannot hold assets");
      if (j.is_null()) {
        v = nullptr;
        return;
      }
      if (!j.is_object()) ctx.Expected("an object or null", j);
      T fresh(new E());  // a fresh record, so missing keys take the record's defaults
      Read(j, *fresh, ctx);
      v = std::move(fresh);
    }
  } else if constexpr (std::is_same_v<T, Prefab>) {
    ctx.ReadPrefab(j, v);
  } else if constexpr (detail::IsEvent<T>::value) {
    ReadEvent(j, v, ctx);
  } else if constexpr (Reflectable<T, JsonReader>) {
    ReadRecord(j, v, ctx);
  } else {
    static_assert(kUnsupportedField<T>,
                  "this field type cannot be persisted: give it a Reflect function");
  }
}

template <class T>
T* JsonReader::CastRef(Object* o, const std::string& where, const LoadContext& ctx) {
  if (!o) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    ctx.FailAt(where, "expected a reference to an object, got one to a component");
  } else {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      if (T* t = go->GetComponent<T>()) return t;
      ctx.FailAt(where, LoadContext::ObjectLabel(go) + " has no component " +
                            LoadContext::TypeLabel(typeid(T)));
    }
    if (T* t = dynamic_cast<T*>(o)) return t;
    auto* c = static_cast<Component*>(o);
    ctx.FailAt(where, "the referenced component of " + LoadContext::ObjectLabel(c->gameObject()) +
                          " is not a " + LoadContext::TypeLabel(typeid(T)));
  }
}

template <class T> void JsonReader::ReadRef(const Json& j, Ref<T>& ref, LoadContext& ctx) {
  if (j.is_null()) {
    ref = nullptr;
    return;
  }
  if constexpr (std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>) {
    SceneRefSpec refDesc = ctx.ParseRef(j);
    std::string where = ctx.Where();
    LoadContext* c = &ctx;
    Ref<T>* target = &ref;
    ctx.fixups.push_back([target, refDesc, where, c] {
      *target = CastRef<T>(c->Resolve(refDesc, where), where, *c);
    });
  } else {
    static_assert(std::is_base_of_v<Object, T>,
                  "Ref fields hold scene objects, components or assets");
    if (ctx.IsInstanceRef(j)) {
      ref = dynamic_cast<T*>(ctx.InstanceObject(j));
      return;
    }
    ref = ReadAsset<T>(j, ctx).get();  // the registry keeps it alive
  }
}

template <class T> std::shared_ptr<T> JsonReader::ReadAsset(const Json& j, LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (ctx.IsInstanceRef(j)) {
    std::shared_ptr<Object> o = ctx.InstanceAsset(j);
    std::shared_ptr<T> t = std::dynamic_pointer_cast<T>(o);
    if (o && !t) ctx.Fail("the copied asset is not a " + LoadContext::TypeLabel(typeid(T)));
    return t;
  }
  std::string path = ctx.AssetPath(j);
  FileError err;
  std::shared_ptr<T> asset = AssetRegistry::Load<T>(path, &err);
  if (!asset) ctx.Fail(err.ToString());
  return asset;
}

template <class... A> void JsonReader::ReadEvent(const Json& j, Event<A...>& ev, LoadContext& ctx) {
  EventWiring::Forget(&ev);
  if (j.is_null()) return;
  if (!j.is_array()) ctx.Expected("a list of {\"target\", \"method\"} entries", j);
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.path.push_back(IndexStep(i));
    SceneRefSpec refDesc;
    std::string method;
    Json argument;
    ctx.ParseWire(j[i], refDesc, method, argument);
    std::string where = ctx.Where();
    int owner = ctx.ownerId;
    LoadContext* c = &ctx;
    Event<A...>* e = &ev;
    ctx.fixups.push_back([refDesc, method, argument, where, owner, c, e] {
      Object* t = c->Resolve(refDesc, where);
      if (!t) return;  // a copy's outside target that is gone
      auto methods = c->FindMethods(t, refDesc, method, where);
      bool bound = false;
      std::string error;
      for (const MethodEntry* m : methods) {
        bound = argument.is_null() ? EventWiring::Bind(*e, t, *m)
                                   : EventWiring::BindWithArgument(*e, t, *m, argument, error);
        if (bound) break;
      }
      std::string name = methods.front()->typeName + "." + method;
      if (!bound && !argument.is_null())
        c->FailAt(where, "method " + name + " cannot take the argument " + DescribeJson(argument) +
                             (error.empty() ? std::string() : ": " + error));
      if (!bound) c->FailAt(where, "method " + name + " does not take the event's arguments");
      EventWiring::Remember(e, owner, {Ref<Object>(t), method, argument});
    });
    ctx.path.pop_back();
  }
}

}  // namespace engine
