/*
 * Produces the JSON for rotations and for references to objects, assets and prefabs, which
 * JsonWriter::Write passes on to here. Object references are looked up in the context's `ids`, so
 * that map must be complete before fields are written. Dead targets become null silently. Outside
 * copies, a live object missing from `ids` or an asset without a path is logged and written as
 * null, so saving goes on.
 */
#include "engine/scene/JsonWriter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Rounds the Euler degrees to 0, 1, up to 6 decimals, then tries them unrounded, and keeps the
// first set that rebuilds q with no tolerance. A y of 89.99999 is tried as 90 first.
Json JsonWriter::RotationToJson(Quaternion q, bool exact) {
  auto same = [](Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so a match with all four signs flipped counts too.
    return (a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) ||
           (a.x == -b.x && a.y == -b.y && a.z == -b.z && a.w == -b.w);
  };
  if (!exact) {
    Vector3 e = q.eulerAngles();
    // 270 becomes -90, while 180 stays as it is.
    auto wrap = [](float d) { return d > 180.0f ? d - 360.0f : d; };
    e = {wrap(e.x), wrap(e.y), wrap(e.z)};
    for (int digits = 0; digits <= 6; ++digits) {
      double scale = std::pow(10.0, digits);
      auto round = [scale](float d) { return static_cast<float>(std::round(d * scale) / scale); };
      Vector3 c{round(e.x), round(e.y), round(e.z)};
      if (same(Quaternion::Euler(c), q)) return Floats({c.x, c.y, c.z});
    }
    if (same(Quaternion::Euler(e), q)) return Floats({e.x, e.y, e.z});
  }
  return Floats({q.x, q.y, q.z, q.w});
}

void SaveContext::Warn(const std::string& message) const {
  std::string w = Where();
  Log::Warning("scene", (file.empty() ? std::string("saving") : file) + ": " +
                            (w.empty() ? "" : w + ": ") + message);
}

Json SaveContext::ObjectRef(const Object* target, bool minimal) const {
  if (!Object::IsAlive(target)) return nullptr;
  const auto* go = dynamic_cast<const GameObject*>(target);
  const auto* component = dynamic_cast<const Component*>(target);
  if (component) go = component->gameObject();
  if (!go) return nullptr;
  auto it = ids.find(go);
  if (it == ids.end()) {
    // The id is the target's own, not that of `go`, so a component reference still names the
    // component.
    if (copy) return Json{{"instance", target->GetInstanceID()}};
    Warn("the reference to \"" + go->name + "\" leaves what is saved; written as none");
    return nullptr;
  }
  Json ref{{"ref", it->second}};
  if (!component || minimal) return ref;
  std::string type = ComponentRegistry::NameOf(*component);
  if (type.empty()) {
    Warn("the referenced component of \"" + go->name +
         "\" has an unregistered type; written as none");
    return nullptr;
  }
  ref["component"] = type;
  if (int index = type == "Transform" ? 0 : ComponentRegistry::IndexOn(*component); index > 0)
    ref["index"] = index;
  return ref;
}

Json SaveContext::AssetRef(const Object* asset, const std::shared_ptr<Object>& keep) const {
  if (!Object::IsAlive(asset)) return nullptr;
  std::string path = AssetRegistry::PathOf(asset);
  if (!path.empty()) return Json{{"asset", path}};
  if (copy) {
    // Storing the shared pointer keeps the asset alive for as long as the map holds it.
    if (keep && liveAssets) (*liveAssets)[asset->GetInstanceID()] = keep;
    return Json{{"instance", asset->GetInstanceID()}};
  }
  Warn("the asset \"" + asset->name + "\" was not loaded from a file; written as none");
  return nullptr;
}

Json SaveContext::PrefabRef(const Prefab& prefab) const {
  if (!prefab.valid()) return nullptr;
  if (GameObject* go = prefab.object()) return ObjectRef(go, true);
  return Json{{"prefab", prefab.path()}};
}

}  // namespace engine
