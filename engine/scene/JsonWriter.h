#pragma once
// Saving: the JSON writer archive, the mirror of JsonReader (same syntax, see JsonReader.h).
// Records with OnBeforeSerialize() have it called just before their fields are written.
// Depends on: engine/core, Json, Reflection, Prefab, EventWiring.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/EventWiring.h"
#include "engine/scene/Json.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Reflection.h"

namespace engine {

// What is being written (the FilePlace parts), for warnings.
class SaveContext : public FilePlace {
 public:
  std::string file;                                // for warnings
  std::unordered_map<const GameObject*, int> ids;  // the objects written to this file
  // An in-memory copy: references leaving the file are kept by instance id, assets not loaded
  // from a file are handed over through `liveAssets`, rotations are written exactly.
  bool copy = false;
  std::unordered_map<int, std::shared_ptr<Object>>* liveAssets = nullptr;
  int ownerId = 0;

  // Something that cannot be written (it is written as null) is logged, not fatal.
  void Warn(const std::string& message) const;
  // null, {"ref": id}, {"ref": id, "component": "Type"[, "index": n]}, or {"instance": id} in
  // copies. `minimal`: the target is what {"ref": id} alone resolves to for this field.
  Json ObjectRef(const Object* target, bool minimal) const;
  Json AssetRef(const Object* asset, const std::shared_ptr<Object>& keep) const;
  Json PrefabRef(const Prefab& prefab) const;
};

class JsonWriter {
 public:
  static constexpr bool kLoading = false;
  static constexpr bool kSaving = true;

  JsonWriter(Json& object, SaveContext& ctx) : object_(object), ctx_(ctx) {}

  template <class T> JsonWriter& operator()(const char* key, T& field) {
    if (object_.contains(key))
      throw std::logic_error(std::string("Reflect: field \"") + key + "\" is listed twice");
    ctx_.path.emplace_back(key);
    Json value = Write(field, ctx_);
    ctx_.path.pop_back();
    object_[key] = std::move(value);
    return *this;
  }
  SaveContext& context() { return ctx_; }

  // Calls OnBeforeSerialize, then writes the record's fields into `out` (an object).
  template <class T> static void WriteRecord(T& record, Json& out, SaveContext& ctx) {
    if constexpr (HasBeforeSerialize<T>) record.OnBeforeSerialize();
    if (!out.is_object()) out = Json::object();
    JsonWriter w(out, ctx);
    if constexpr (Reflectable<T, JsonWriter>) ReflectFields(w, record);
  }

  template <class T> static Json Write(T& v, SaveContext& ctx);

  // Euler degrees [x, y, z] in the plainest form that reads back to exactly this quaternion
  // ([0, 90, 0] rather than [0, 89.99999, 0]); [x, y, z, w] when no Euler form does, and always
  // in copies. So a saved rotation loads bit for bit.
  static Json RotationToJson(Quaternion q, bool exact);

 private:
  static Json Floats(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float f : values) a.push_back(FloatToJson(f));
    return a;
  }

  Json& object_;
  SaveContext& ctx_;
};

template <class> inline constexpr bool kUnsupportedWriteField = false;

template <class T> Json JsonWriter::Write(T& v, SaveContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    long long n = static_cast<long long>(v);
    if (const std::string* name = EnumNames::NameOf(typeid(T), n)) return *name;
    return n;
  } else if constexpr (std::is_integral_v<T>) {
    return v;
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToJson(v);
  } else if constexpr (std::is_same_v<T, double>) {
    return DoubleToJson(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    return Floats({v.x, v.y});
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return Floats({v.x, v.y, v.z});
  } else if constexpr (std::is_same_v<T, Vector4>) {
    return Floats({v.x, v.y, v.z, v.w});
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    return RotationToJson(v, ctx.copy);
  } else if constexpr (std::is_same_v<T, Color>) {
    return Floats({v.r, v.g, v.b, v.a});
  } else if constexpr (std::is_same_v<T, Rect>) {
    return Floats({v.x, v.y, v.width, v.height});
  } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
    Json a = Json::array();
    size_t i = 0;
    for (auto&& e : v) {
      ctx.path.push_back(IndexStep(i++));
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool b = e;
        a.push_back(Write(b, ctx));
      } else {
        a.push_back(Write(e, ctx));
      }
      ctx.path.pop_back();
    }
    return a;
  } else if constexpr (detail::IsOptional<T>::value) {
    return v ? Write(*v, ctx) : Json(nullptr);
  } else if constexpr (detail::IsRef<T>::value) {
    using E = std::remove_pointer_t<decltype(v.get())>;
    E* target = v.get();
    if constexpr (std::is_same_v<E, GameObject>) {
      return ctx.ObjectRef(target, true);
    } else if constexpr (std::is_base_of_v<Component, E>) {
      bool minimal = target && target->gameObject() &&
                     target->gameObject()->template GetComponent<E>() == target;
      return ctx.ObjectRef(target, minimal);
    } else {
      return ctx.AssetRef(target, nullptr);
    }
  } else if constexpr (detail::IsSharedPtr<T>::value || detail::IsUniquePtr<T>::value) {
    using E = typename T::element_type;
    if constexpr (detail::IsSharedPtr<T>::value && std::is_base_of_v<Object, E>) {
      return ctx.AssetRef(v.get(), v);
    } else {
      if (!v) return nullptr;
      return Write(*v, ctx);
    }
  } else if constexpr (std::is_same_v<T, Prefab>) {
    return ctx.PrefabRef(v);
  } else if constexpr (detail::IsEvent<T>::value) {
    Json a = Json::array();
    for (const EventWire& w : EventWiring::Wires(v, ctx.ownerId)) {
      Json target = ctx.ObjectRef(w.target.get(), false);
      if (target.is_null()) continue;  // the target is not part of what is saved
      Json entry{{"target", std::move(target)}, {"method", w.method}};
      if (!w.argument.is_null()) entry["argument"] = w.argument;
      a.push_back(std::move(entry));
    }
    return a;
  } else if constexpr (Reflectable<T, JsonWriter>) {
    Json o = Json::object();
    WriteRecord(v, o, ctx);
    return o;
  } else {
    static_assert(kUnsupportedWriteField<T>,
                  "this field type cannot be persisted: give it a Reflect function");
  }
}

}  // namespace engine
