/*
 * Keeps a list of lights in the order they were enabled, from which main() takes the first live
 * entry.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<Ref<Light>>& Enabled() {
  static std::vector<Ref<Light>> lights;
  return lights;
}
}  // namespace

Vector3 Light::direction() const { return transform()->forward().normalized(); }

Light* Light::main() {
  for (const auto& l : Enabled())
    if (l) return l.get();
  return nullptr;
}

void Light::OnEnable() { Enabled().push_back(this); }

// Null entries are swept out too; a light enabled again rejoins at the back.
void Light::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove_if(v.begin(), v.end(),
                         [this](const Ref<Light>& l) { return !l || l.get() == this; }),
          v.end());
}

}  // namespace engine
