/*
 * Builds scene objects and carries their behaviours through waking, activation changes and
 * teardown. Attach stores a component, registers a behaviour and wakes it at once, or queues it
 * while a LifecycleBatch is open. SetActive passes a change down the subtree, and DestroyNow takes
 * children apart before their parent. Handlers may destroy what is being walked, so the waking and
 * activation loops keep instance ids and check them before using a pointer again.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// LifecycleBatch

namespace {
int g_batchDepth = 0;
// The id is stored beside the pointer because a queued behaviour may be freed before the batch
// ends; the id can be checked without touching it.
std::vector<std::pair<int, Behaviour*>>& BatchQueue() {
  static std::vector<std::pair<int, Behaviour*>> queue;
  return queue;
}

void Wake(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (!go || !go->activeInHierarchy()) return;  // woken when its object is first activated
  // Awake may destroy the behaviour, so the id is read first and tested before b is used again.
  int id = b->GetInstanceID();
  b->InternalAwake();
  if (Object::IsAlive(id) && b->enabled()) b->InternalEnable();
}
}  // namespace

LifecycleBatch::LifecycleBatch() { ++g_batchDepth; }
LifecycleBatch::~LifecycleBatch() {
  // Batches nest: with two open, closing the inner one leaves the depth at 1 and wakes nothing.
  if (--g_batchDepth > 0) return;
  // The queue is moved out first, since an Awake may open a batch of its own and refill it during
  // the loop.
  auto queue = std::move(BatchQueue());
  BatchQueue().clear();
  for (auto& [id, b] : queue)
    if (Object::IsAlive(id)) Wake(b);
}
bool LifecycleBatch::active() { return g_batchDepth > 0; }
void LifecycleBatch::Queue(Behaviour* b) { BatchQueue().push_back({b->GetInstanceID(), b}); }

// ---------------------------------------------------------------------------------------------
// Component

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

std::string Component::ToString() const { return gameObject_ ? gameObject_->name : name; }

// Destroying a transform on its own has no effect, because RemoveComponent ignores it.
void Component::DestroyNow() {
  if (gameObject_)
    gameObject_->RemoveComponent(this);
  else
    MarkDestroyed();
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
  if (!scene) scene = SceneManager::GetActiveScene();
  if (!scene) scene = SceneManager::CreateScene("Untitled");
  std::unique_ptr<GameObject> owned(new GameObject());
  GameObject* go = owned.get();
  go->name = name;
  go->scene_ = scene;
  auto t = std::make_unique<Transform>();
  go->transform_ = t.get();
  t->gameObject_ = go;
  t->name = name;
  go->components_.push_back(std::move(t));
  scene->Adopt(std::move(owned));
  return go;
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // Owner and storage are set before waking, so Awake can already use the component lookups.
  c->gameObject_ = this;
  c->name = name;
  components_.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    Runtime::Instance().Register(b);
    if (LifecycleBatch::active())
      LifecycleBatch::Queue(b);
    else
      Wake(b);
  }
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent only the flag changes; the callbacks wait until the parent itself is
  // activated.
  bool parentActive =
      !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
  activeSelf_ = active;
  if (parentActive) PropagateActivation(active, true);
}

void GameObject::PropagateActivation(bool nowActive, bool root) {
  if (!root && !activeSelf_) return;  // this subtree's state did not change
  int selfId = GetInstanceID();
  // Snapshot: handlers may add components or children.
  std::vector<std::pair<int, Behaviour*>> behaviours;
  for (auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back({b->GetInstanceID(), b});
  for (auto& [id, b] : behaviours) {
    if (!Object::IsAlive(id)) continue;
    if (nowActive) {
      if (LifecycleBatch::active() && !b->awoken()) continue;  // the batch wakes it
      b->InternalAwake();
      if (Object::IsAlive(id) && b->enabled()) b->InternalEnable();
    } else {
      b->InternalDisable();
      if (Object::IsAlive(id)) b->StopAllCoroutines();
    }
    // A handler may have destroyed this object, after which its members can't be read.
    if (!Object::IsAlive(selfId)) return;
  }
  // Children are held by id because a handler run for one child may destroy another.
  std::vector<int> childIds;
  for (Transform* child : transform_->children())
    childIds.push_back(child->gameObject()->GetInstanceID());
  for (int id : childIds)
    if (auto* child = static_cast<GameObject*>(Object::FindByInstanceId(id)))
      child->PropagateActivation(nowActive, false);
}

void GameObject::RemoveComponent(Component* c) {
  if (c == transform_) return;  // a transform goes only with its object
  auto it =
      std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  int id = c->GetInstanceID();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->InternalDisable();
    if (b->awoken() && Object::IsAlive(id)) b->OnDestroy();
    b->StopAllCoroutines();
    Runtime::Instance().Unregister(b);
  }
  // Searched again because OnDisable or OnDestroy may have changed the list and invalidated the
  // iterator.
  it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  owned->MarkDestroyed();
}

void GameObject::DestroyNow() {
  // Stops a second teardown when a handler destroys this object again.
  if (destroyed_) return;
  // Children first, so every OnDestroy still sees its parent.
  while (!transform_->children().empty()) {
    // Each child erases itself from this list at the end of its own DestroyNow, which is what ends
    // the loop.
    Transform* child = transform_->children().back();
    child->gameObject()->DestroyNow();
  }
  // Disable, then destroy the behaviours; the object is dead from the outside first.
  MarkDestroyed();
  for (auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->InternalDisable();
  for (auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      if (b->awoken()) b->OnDestroy();
      b->StopAllCoroutines();
      Runtime::Instance().Unregister(b);
    }
  // Lookups skip components that are not alive, so marking waits until every OnDestroy has run and
  // siblings can still find each other.
  for (auto& c : components_) c->MarkDestroyed();
  if (Transform* p = transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), transform_), sib.end());
    transform_->parent_ = nullptr;
  }
  if (scene_) {
    std::unique_ptr<GameObject> self = scene_->Release(this);
    scene_ = nullptr;
    // `self` frees this object here.
  }
}

void GameObject::MoveToScene(Scene* scene) {
  if (scene == scene_ || !scene_) return;
  // Holding ownership here keeps the object alive between leaving one scene and joining the other.
  std::unique_ptr<GameObject> self = scene_->Release(this);
  scene_ = scene;
  scene->Adopt(std::move(self));
  // A scene owns each object separately, so the children have to be moved one by one; their parent
  // links stay as they are.
  for (Transform* child : transform_->children()) child->gameObject()->MoveToScene(scene);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (!Object::IsAlive(obj)) return;
  // Made a root first, since destroying a parent also destroys its children.
  if (obj->transform_->parent()) obj->transform_->SetParent(nullptr, true);
  obj->MoveToScene(SceneManager::dontDestroyOnLoadScene());
}

}  // namespace engine
