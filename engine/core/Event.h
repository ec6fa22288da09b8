#pragma once
// Multicast delegate. A listener bound to a member function is equal to any other listener bound to
// the same object and member, so Remove(this, &T::Handler) removes the listener added earlier.
// Like a multicast delegate of the platform the game was designed for: duplicates are allowed,
// Remove takes the most recently added equal listener, and Invoke walks a snapshot of the list in
// subscription order, so handlers may add, remove or raise events re-entrantly.
// A delivery never calls a listener that was removed while it ran, nor one whose target is an
// engine Object that has been destroyed (DestroyImmediate frees at once; a handler of the same
// delivery may be what destroyed it).
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// One subscription to an Event, ended when the connection is destroyed or Disconnect() is called.
// Safe in any order: a connection outliving its event does nothing.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<void> eventAlive, std::function<void()> disconnect)
      : eventAlive_(std::move(eventAlive)), disconnect_(std::move(disconnect)) {}
  Connection(Connection&& o) noexcept { *this = std::move(o); }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      eventAlive_ = std::move(o.eventAlive_);
      disconnect_ = std::move(o.disconnect_);
      o.disconnect_ = nullptr;
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    auto fn = std::move(disconnect_);
    disconnect_ = nullptr;
    if (fn && !eventAlive_.expired()) fn();
  }
  bool connected() const { return disconnect_ && !eventAlive_.expired(); }

 private:
  std::weak_ptr<void> eventAlive_;
  std::function<void()> disconnect_;
};

template <class... Args> class Event {
 public:
  using Function = std::function<void(Args...)>;

  Event() = default;
  // A copy has the listeners but not the connections: those belong to the original.
  Event(const Event& o) : listeners_(CopyOf(*o.listeners_)) {}
  Event& operator=(const Event& o) {
    if (this != &o) listeners_ = CopyOf(*o.listeners_);
    return *this;
  }

  // Add, with a connection that removes the listener again.
  template <class T> [[nodiscard]] Connection Connect(T* target, void (T::*member)(Args...)) {
    Add(target, member);
    return Connection(alive_, [this, target, member] { Remove(target, member); });
  }
  [[nodiscard]] Connection Connect(const void* key, Function fn) {
    Add(key, std::move(fn));
    return Connection(alive_, [this, key] { Remove(key); });
  }
  [[nodiscard]] Connection Connect(const Object* key, Function fn) {
    Add(key, std::move(fn));
    return Connection(alive_, [this, key] { Remove(key); });
  }

  template <class T> void Add(T* target, void (T::*member)(Args...)) {
    Push(target, MemberKey(member), AliveId(target),
         [target, member](Args... a) { (target->*member)(a...); });
  }
  template <class T> void Remove(T* target, void (T::*member)(Args...)) {
    RemoveKey(target, MemberKey(member));
  }
  // A free function or lambda, identified by `key` (any address the caller owns). A key that is an
  // engine Object also decides whether the listener is still called: not once it is destroyed.
  void Add(const void* key, Function fn) { Push(key, Key{}, 0, std::move(fn)); }
  void Add(const Object* key, Function fn) { Push(key, Key{}, AliveId(key), std::move(fn)); }
  void Remove(const void* key) { RemoveKey(key, Key{}); }
  bool Contains(const void* target) const {
    for (auto& l : *listeners_)
      if (l->target == target) return true;
    return false;
  }

  void Invoke(Args... args) const {
    if (listeners_->empty()) return;
    // Snapshot: listeners added during delivery are not called this time. Mutations during
    // delivery copy the list first; a removal also marks the entry, so the snapshot skips it.
    auto snapshot = listeners_;
    for (auto& l : *snapshot) {
      if (l->removed || (l->aliveId != 0 && !Object::IsAlive(l->aliveId))) continue;
      l->fn(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  void Clear() {
    for (auto& l : *listeners_) l->removed = true;
    listeners_ = std::make_shared<std::vector<EntryPtr>>();
  }
  int Count() const { return static_cast<int>(listeners_->size()); }
  bool empty() const { return listeners_->empty(); }

 private:
  struct Key {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
  };
  struct Listener {
    const void* target;
    Key member;
    int aliveId;  // instance id of the target Object, 0 when the target is not one
    Function fn;
    bool removed = false;
  };
  // Shared between the list and the snapshots of deliveries in progress.
  using EntryPtr = std::shared_ptr<Listener>;

  template <class T> static int AliveId(const T* target) {
    if constexpr (std::is_base_of_v<Object, T>)
      return target ? static_cast<const Object*>(target)->GetInstanceID() : 0;
    else
      return 0;
  }
  void Push(const void* target, Key member, int aliveId, Function fn) {
    auto& v = Mutable();
    // Entries of destroyed targets never run again; drop them rather than let the list grow.
    std::erase_if(v, [](const EntryPtr& l) {
      if (l->aliveId == 0 || Object::IsAlive(l->aliveId)) return false;
      l->removed = true;
      return true;
    });
    v.push_back(std::make_shared<Listener>(Listener{target, member, aliveId, std::move(fn)}));
  }
  static std::shared_ptr<std::vector<EntryPtr>> CopyOf(const std::vector<EntryPtr>& from) {
    auto copy = std::make_shared<std::vector<EntryPtr>>();
    for (const EntryPtr& l : from)
      if (!l->removed) copy->push_back(std::make_shared<Listener>(*l));
    return copy;
  }
  template <class M> static Key MemberKey(M member) {
    static_assert(sizeof(M) <= sizeof(Key::bytes), "member pointer too large");
    Key k;
    std::memcpy(k.bytes, &member, sizeof(M));
    return k;
  }
  void RemoveKey(const void* target, const Key& key) {
    auto& v = *listeners_;
    for (auto i = v.size(); i-- > 0;) {
      if (v[i]->target == target && v[i]->member == key) {
        v[i]->removed = true;
        auto& m = Mutable();
        m.erase(m.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  // Copy-on-write: a delivery in progress holds the old list.
  std::vector<EntryPtr>& Mutable() {
    if (listeners_.use_count() > 1)
      listeners_ = std::make_shared<std::vector<EntryPtr>>(*listeners_);
    return *listeners_;
  }
  std::shared_ptr<std::vector<EntryPtr>> listeners_ = std::make_shared<std::vector<EntryPtr>>();
  // Expires with this event, so connections can tell whether it still exists.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace engine
