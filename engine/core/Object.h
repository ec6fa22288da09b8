#pragma once
// Base of everything the engine owns and hands out by handle: scene objects, components, assets.
// Every object has an instance id that is never reused; the live table maps ids to objects, so a
// handle (Ref) can tell whether its object still exists.
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  std::string name;

  int GetInstanceID() const { return instanceId_; }
  const std::string& ToStringName() const { return name; }
  virtual std::string ToString() const { return name; }

  // True while the object is in the live table (not destroyed).
  static bool IsAlive(int instanceId);
  static bool IsAlive(const Object* obj) { return obj && IsAlive(obj->instanceId_); }
  static Object* FindByInstanceId(int instanceId);

  // Destroys at the end of the frame, or after `delay` seconds of game time.
  static void Destroy(Object* obj, float delay = 0.0f);
  // Destroys now. Scene objects and components are detached from their owner and freed; assets
  // are removed from the asset registry.
  static void DestroyImmediate(Object* obj);

 protected:
  // Called by DestroyImmediate; the default frees objects that own themselves (plain assets).
  virtual void DestroyNow();
  // Marks the object dead (removed from the live table) without freeing it; owners free it.
  void MarkDestroyed();
  bool destroyed_ = false;

 private:
  int instanceId_;
};

// A handle that reads as none once its object is destroyed. Never dangles.
template <class T> class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                                               // NOLINT
  Ref(T* p) : ptr_(p), id_(p ? static_cast<const Object*>(p)->GetInstanceID() : 0) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}  // NOLINT

  T* get() const { return (ptr_ && Object::IsAlive(id_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  int instanceId() const { return id_; }
  void reset() {
    ptr_ = nullptr;
    id_ = 0;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  int id_ = 0;
};

}  // namespace engine
