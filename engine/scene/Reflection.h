#pragma once
// Reflection of persisted fields. A record declares its fields once:
//
//   template <class Archive> void MoveBalls::Reflect(Archive& a) {
//     a("spline", spline); a("pathSpeed", pathSpeed); a("glyphSet", glyphSet);
//   }
//
// and the same function drives the JSON reader (loading), the JSON writer (saving) and the field
// list of the debug overlay. A type that cannot be edited may instead provide a free function
// `Reflect(Archive&, T&)` found by argument-dependent lookup. Archives expose `kLoading` and
// `kSaving` for the rare Reflect that must tell them apart.
//
// Persistence hooks: a record with `OnBeforeSerialize()` has it called just before its fields are
// written; one with `OnAfterDeserialize()` has it called after the whole file was read and every
// reference in it resolved (inner records first, in file order).
//
// Depends on: nothing but the standard library.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

template <class T> class Ref;
template <class... Args> class Event;

template <class T, class A>
concept HasMemberReflect = requires(T& t, A& a) {
  t.Reflect(a);
};
template <class T, class A>
concept HasFreeReflect = requires(T& t, A& a) {
  Reflect(a, t);
};
template <class T, class A>
concept Reflectable = HasMemberReflect<T, A> || HasFreeReflect<T, A>;

template <class A, class T> void ReflectFields(A& archive, T& record) {
  if constexpr (HasMemberReflect<T, A>)
    record.Reflect(archive);
  else
    Reflect(archive, record);
}

template <class T>
concept HasBeforeSerialize = requires(T& t) {
  t.OnBeforeSerialize();
};
template <class T>
concept HasAfterDeserialize = requires(T& t) {
  t.OnAfterDeserialize();
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsEvent : std::false_type {};
template <class... A> struct IsEvent<Event<A...>> : std::true_type {};
}  // namespace detail

// Names of an enumeration's values, for files that spell them ("On" rather than 0). Optional:
// without names, enumerations are read and written as integers; with names, they are written as
// names and read as either.
class EnumNames {
 public:
  using Table = std::vector<std::pair<std::string, long long>>;
  template <class E> static void Register(std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_enum_v<E>);
    Table t;
    for (auto& [n, v] : names) t.emplace_back(n, static_cast<long long>(v));
    Set(typeid(E), std::move(t));
  }
  static const Table* Find(std::type_index type);
  // The name of `value`, or null.
  static const std::string* NameOf(std::type_index type, long long value);

 private:
  static void Set(std::type_index type, Table table);
};

}  // namespace engine
