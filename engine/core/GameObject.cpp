#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// LifecycleBatch

namespace {
int g_batchDepth = 0;
std::vector<std::pair<int, Behaviour*>>& BatchQueue() {
  static std::vector<std::pair<int, Behaviour*>> queue;
  return queue;
}

void Wake(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (!go || !go->activeInHierarchy()) return;  // woken when its object is first activated
  int id = b->GetInstanceID();
  b->InternalAwake();
  if (Object::IsAlive(id) && b->enabled()) b->InternalEnable();
}
}  // namespace

LifecycleBatch::LifecycleBatch() { ++g_batchDepth; }
LifecycleBatch::~LifecycleBatch() {
  if (--g_batchDepth > 0) return;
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
  bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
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
    if (!Object::IsAlive(selfId)) return;
  }
  std::vector<int> childIds;
  for (Transform* child : transform_->children()) childIds.push_back(child->gameObject()->GetInstanceID());
  for (int id : childIds)
    if (auto* child = static_cast<GameObject*>(Object::FindByInstanceId(id))) child->PropagateActivation(nowActive, false);
}

void GameObject::RemoveComponent(Component* c) {
  if (c == transform_) return;  // a transform goes only with its object
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  int id = c->GetInstanceID();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->InternalDisable();
    if (b->awoken() && Object::IsAlive(id)) b->OnDestroy();
    b->StopAllCoroutines();
    Runtime::Instance().Unregister(b);
  }
  it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  owned->MarkDestroyed();
}

void GameObject::DestroyNow() {
  if (destroyed_) return;
  // Children first, so every OnDestroy still sees its parent.
  while (!transform_->children().empty()) {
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
  std::unique_ptr<GameObject> self = scene_->Release(this);
  scene_ = scene;
  scene->Adopt(std::move(self));
  for (Transform* child : transform_->children()) child->gameObject()->MoveToScene(scene);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (!Object::IsAlive(obj)) return;
  if (obj->transform_->parent()) obj->transform_->SetParent(nullptr, true);
  obj->MoveToScene(SceneManager::dontDestroyOnLoadScene());
}

// ---------------------------------------------------------------------------------------------
// Transform

Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  if (d.sqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this)))
    throw std::invalid_argument("SetParent: a transform cannot become a child of itself or its descendants");
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  GameObject* go = gameObject();
  bool wasActive = go->activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    if (newParent->gameObject()->scene() != go->scene()) go->MoveToScene(newParent->gameObject()->scene());
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  bool nowActive = go->activeInHierarchy();
  if (wasActive != nowActive) go->PropagateActivation(nowActive, true);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) throw std::out_of_range("Transform child out of bounds");
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto roots = gameObject()->scene()->GetRootGameObjects();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

void Transform::DestroyNow() {
  if (gameObject()) gameObject()->DestroyNow();
}

}  // namespace engine
