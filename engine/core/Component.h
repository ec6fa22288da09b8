/*
 * Base for whatever attaches to a scene object: it keeps a plain back pointer to its owner and
 * forwards component lookups there.
 */
#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a scene object. Owned by its GameObject.
class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // Defined in GameObject.h.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  std::string ToString() const override;

 protected:
  void DestroyNow() override;

 private:
  friend class GameObject;
  // Null until GameObject attaches the component, so a constructor is too early for the lookups,
  // which dereference it unchecked.
  GameObject* gameObject_ = nullptr;
};

}  // namespace engine
