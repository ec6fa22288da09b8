#include "engine/ui/OrientationLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void OrientationLayout::Apply() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const bool wide = IsLandscape(Input::screenSize());
  const Layout& l = wide ? landscape : portrait;
  Vector3 s = transform()->localScale();
  transform()->SetLocalScale({l.scale, l.scale, s.z});
  rt->SetAnchors(l.anchorMin, l.anchorMax);
  rt->SetPivot(l.pivot);
  rt->SetSizeDelta(l.sizeDelta);
  rt->SetAnchoredPosition(l.anchoredPosition);
  applied_ = wide ? 1 : 0;
}

void OrientationLayout::OnEnable() { Apply(); }

void OrientationLayout::LateUpdate() {
  // After this phase come the UI's draw list and next frame's pointer events: both see the
  // layout of the screen they are on.
  if (applied_ != (IsLandscape(Input::screenSize()) ? 1 : 0)) Apply();
}

}  // namespace engine
