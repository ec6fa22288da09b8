/*
 * Ties the strings used in scene files to C++ enumerators, component types, callable methods and
 * the font loader. One function makes all the registrations in the static registries and keeps no
 * state of its own. The strings are written by hand, separately from the C++ names, so renaming a
 * class or enumerator leaves them as they are, while changing a string cuts off files that use the
 * old one.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/AssetRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/OrientationLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
  // Nothing ties these lists to the enum definitions: a new enumerator compiles without an entry
  // here but has no name until one is added.
  EnumNames::Register<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                   {"WorldSpace", RenderMode::WorldSpace}});
  EnumNames::Register<CanvasScaler::ScaleMode>(
      {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
       {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
  EnumNames::Register<CanvasScaler::ScreenMatchMode>(
      {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
       {"Expand", CanvasScaler::ScreenMatchMode::Expand},
       {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
  EnumNames::Register<ImageType>({{"Simple", ImageType::Simple},
                                  {"Sliced", ImageType::Sliced},
                                  {"Filled", ImageType::Filled}});
  EnumNames::Register<FillMethod>(
      {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
  // Names are paired with enumerators rather than positions, so the order of a list has no effect
  // on what a name means.
  EnumNames::Register<SpriteShape>({{"None", SpriteShape::None},
                                    {"RoundedRect", SpriteShape::RoundedRect},
                                    {"Circle", SpriteShape::Circle},
                                    {"Arrow", SpriteShape::Arrow}});
  EnumNames::Register<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                   {"UpperCenter", TextAnchor::UpperCenter},
                                   {"UpperRight", TextAnchor::UpperRight},
                                   {"MiddleLeft", TextAnchor::MiddleLeft},
                                   {"MiddleCenter", TextAnchor::MiddleCenter},
                                   {"MiddleRight", TextAnchor::MiddleRight},
                                   {"LowerLeft", TextAnchor::LowerLeft},
                                   {"LowerCenter", TextAnchor::LowerCenter},
                                   {"LowerRight", TextAnchor::LowerRight}});
  EnumNames::Register<FontStyle>({{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
  EnumNames::Register<HorizontalWrapMode>(
      {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  EnumNames::Register<Slider::Direction>({{"LeftToRight", Slider::Direction::LeftToRight},
                                          {"RightToLeft", Slider::Direction::RightToLeft},
                                          {"BottomToTop", Slider::Direction::BottomToTop},
                                          {"TopToBottom", Slider::Direction::TopToBottom}});

  // Only concrete types are registered; shared bases such as Graphic and Selectable have no name
  // of their own here.
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<OrientationLayout>("OrientationLayout");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<Dropdown>("Dropdown");

  // Text declares SetText itself, so the member pointer already has the right class type and needs
  // no cast.
  ComponentRegistry::RegisterMethod<Text>("SetText", &Text::SetText);
  // Methods are looked up by the registered type named in the file, so base-class methods are
  // registered for each concrete type.
  ComponentRegistry::RegisterMethod("SetColor",
                                    static_cast<void (Image::*)(Color)>(&Graphic::SetColor));
  // &Graphic::SetColor is a pointer to a member of Graphic, and deduction would pick Graphic as
  // the type. The cast makes it a member of Text while still calling the same function.
  ComponentRegistry::RegisterMethod("SetColor",
                                    static_cast<void (Text::*)(Color)>(&Graphic::SetColor));
  // UiDrawList multiplies this alpha into the graphics below the group, so an event that sets it
  // to 0 hides them, unless a group in between ignores its parents.
  ComponentRegistry::RegisterMethod<CanvasGroup>("SetAlpha", &CanvasGroup::SetAlpha);
  ComponentRegistry::RegisterMethod<Button>("Press", &Button::Press);
  ComponentRegistry::RegisterMethod(
      "SetInteractable", static_cast<void (Button::*)(bool)>(&Selectable::SetInteractable));
  // Each type derived from Selectable needs its own line, so a new control gets SetInteractable
  // only when it is added here.
  ComponentRegistry::RegisterMethod(
      "SetInteractable", static_cast<void (Slider::*)(bool)>(&Selectable::SetInteractable));
  ComponentRegistry::RegisterMethod(
      "SetInteractable", static_cast<void (Dropdown::*)(bool)>(&Selectable::SetInteractable));
  // This is the notifying setter, so a call by name also fires onValueChanged when the value
  // changes; SetValueWithoutNotify is not registered.
  ComponentRegistry::RegisterMethod<Slider>("SetValue", &Slider::SetValue);
  // Shares its name with the slider's method; the registered type tells the two apart.
  ComponentRegistry::RegisterMethod<Dropdown>("SetValue", &Dropdown::SetValue);
  ComponentRegistry::RegisterMethod<Dropdown>("Show", &Dropdown::Show);
  ComponentRegistry::RegisterMethod<Dropdown>("Hide", &Dropdown::Hide);

  // The lambda captures nothing, so it can be kept and called long after this function returns. It
  // only adapts the error argument, which Font::Load takes as a pointer.
  AssetRegistry::RegisterLoader<Font>(
      [](const std::string& path, FileError& error) { return Font::Load(path, &error); });
}

}  // namespace engine
