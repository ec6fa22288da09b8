/*
 * Walks a record through its Reflect function and turns what it visits into rows of text. Of
 * starts the walk, and the call operator receives each key and field in turn, appending one row
 * for a leaf or the rows of a nested walk for a record. TypeName and Value pick the text at
 * compile time from the field's type, so neither needs a runtime type tag. The rows gather in the
 * public fields vector, which Of hands to its caller.
 */
#pragma once
// The field list archive: name, type and value of every persisted field, as text, for the debug
// overlay. Nested records are flattened ("SplineSettings.Smoothness").
// Depends on: Reflection, JsonWriter (value text).
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/JsonWriter.h"
#include "engine/scene/Reflection.h"

namespace engine {

struct FieldInfo {
  std::string name, type, value;
};

class FieldList {
 public:
  // Both flags are false, so a Reflect function that branches on them sees a pass that neither
  // loads nor saves.
  static constexpr bool kLoading = false;
  static constexpr bool kSaving = false;

  explicit FieldList(std::string prefix = {}) : prefix_(std::move(prefix)) {}

  template <class T> FieldList& operator()(const char* key, T& field) {
    std::string name = prefix_ + key;
    // The nested list starts with the longer prefix, so key "Smoothness" under "SplineSettings."
    // needs no later renaming. Its rows are appended at once, which keeps declaration order; the
    // record itself gets no row.
    if constexpr (IsPlainRecord<T>()) {
      FieldList nested(name + ".");
      ReflectFields(nested, field);
      for (auto& f : nested.fields) fields.push_back(std::move(f));
    } else {
      fields.push_back({name, TypeName<T>(), Value(field)});
    }
    return *this;
  }

  template <class T> static std::vector<FieldInfo> Of(T& record) {
    FieldList list;
    if constexpr (Reflectable<T, FieldList>) ReflectFields(list, record);
    // A member of a local is not moved implicitly, so without std::move the whole vector would be
    // copied.
    return std::move(list.fields);
  }

  std::vector<FieldInfo> fields;

  template <class T> static std::string TypeName() {
    // bool must come before the integral test, which it would also pass. Containers recurse: a
    // vector of optional floats reads "list<optional<float>>".
    if constexpr (std::is_same_v<T, bool>)
      return "bool";
    else if constexpr (std::is_enum_v<T>)
      return "enum";
    else if constexpr (std::is_integral_v<T>)
      return "int";
    else if constexpr (std::is_same_v<T, float>)
      return "float";
    else if constexpr (std::is_same_v<T, double>)
      return "double";
    else if constexpr (std::is_same_v<T, std::string>)
      return "string";
    else if constexpr (std::is_same_v<T, Vector2>)
      return "Vector2";
    else if constexpr (std::is_same_v<T, Vector3>)
      return "Vector3";
    else if constexpr (std::is_same_v<T, Vector4>)
      return "Vector4";
    else if constexpr (std::is_same_v<T, Quaternion>)
      return "Quaternion";
    else if constexpr (std::is_same_v<T, Color>)
      return "Color";
    else if constexpr (std::is_same_v<T, Rect>)
      return "Rect";
    else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value)
      return "list<" + TypeName<typename T::value_type>() + ">";
    else if constexpr (detail::IsOptional<T>::value)
      return "optional<" + TypeName<typename T::value_type>() + ">";
    else if constexpr (detail::IsRef<T>::value)
      return "ref";
    else if constexpr (IsAssetPtr<T>())
      return "asset";
    else if constexpr (std::is_same_v<T, Prefab>)
      return "prefab";
    else if constexpr (detail::IsEvent<T>::value)
      return "event";
    else
      return "record";
  }

 private:
  template <class T> static constexpr bool IsAssetPtr() {
    // Nested rather than joined with &&, because element_type does not exist for types such as int
    // and the expression would not compile.
    if constexpr (detail::IsSharedPtr<T>::value)
      return std::is_base_of_v<Object, typename T::element_type>;
    else
      return false;
  }
  template <class T> static constexpr bool IsPlainRecord() {
    return std::is_class_v<T> && !detail::IsVector<T>::value && !detail::IsStdArray<T>::value &&
           !detail::IsOptional<T>::value && !detail::IsRef<T>::value &&
           !detail::IsSharedPtr<T>::value && !detail::IsUniquePtr<T>::value &&
           !detail::IsEvent<T>::value && !std::is_same_v<T, Prefab> &&
           !std::is_same_v<T, std::string> && Reflectable<T, FieldList>;
  }
  static std::string NameOf(const Object* o);

  template <class T> static std::string Value(T& v) {
    if constexpr (detail::IsRef<T>::value) {
      return NameOf(v.get());
    } else if constexpr (IsAssetPtr<T>()) {
      return NameOf(v.get());
    } else if constexpr (std::is_same_v<T, Prefab>) {
      if (!v.valid()) return "none";
      return v.object() ? NameOf(v.object()) : v.path();
    } else if constexpr (detail::IsEvent<T>::value) {
      std::string s;
      for (auto& w : EventWiring::Wires(v, -1))
        s += (s.empty() ? "" : ", ") + NameOf(w.target.get()) + "." + w.method;
      // The count is the event's own, while the names come from EventWiring: "1 listener(s): Ball
      // (MoveBalls).Stop".
      return std::to_string(v.Count()) + " listener(s)" + (s.empty() ? "" : ": " + s);
    } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
      std::string s = IndexStep(v.size());
      size_t shown = 0;
      for (auto&& e : v) {
        // Tested before an element is added, so eight elements print in full and a ninth becomes "
        // ...". The leading "[9]" still gives the true size.
        if (shown == 8) {
          s += " ...";
          break;
        }
        // Iterating a vector<bool> yields proxies, which cannot bind to the T& parameter of Value,
        // hence the local copy.
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
          bool b = e;
          s.push_back(' ');
          s.append(Value(b));
        } else {
          s.push_back(' ');
          s.append(Value(e));
        }
        ++shown;
      }
      return s;
    } else if constexpr (detail::IsOptional<T>::value) {
      return v ? Value(*v) : "none";
    } else if constexpr (IsPlainRecord<T>() || detail::IsSharedPtr<T>::value ||
                         detail::IsUniquePtr<T>::value) {
      // Reached for records inside a list or optional, and for pointers to records; a record that
      // is a direct field was flattened earlier.
      return "{...}";
    } else {
      SaveContext ctx;
      std::string s = DumpJson(JsonWriter::Write(v, ctx));
      if (!s.empty() && s.back() == '\n') s.pop_back();
      return s;
    }
  }

  std::string prefix_;
};

}  // namespace engine
