/*
 * Pairs the enumerators of the setup enums with their strings in scene files, one Register call
 * for each enum.
 */
#include "spline_meshes/TemplateEnums.h"

#include "engine/scene/Reflection.h"

namespace Tarnwick {

void RegisterTemplateEnumNames() {
  using engine::EnumNames;
  // A new enumerator needs a pair here as well, or files cannot name it. "Alignement" is part of
  // the file format, so its spelling has to stay.
  EnumNames::Register<DeformationType>(
      {{"Deformation", DeformationType::Deformation}, {"Alignement", DeformationType::Alignement}});
  EnumNames::Register<MeshTrim>({{"None", MeshTrim::None},
                                 {"Left", MeshTrim::Left},
                                 {"Right", MeshTrim::Right},
                                 {"Both", MeshTrim::Both}});
  // Lower-case "none" follows the enumerator, unlike the "None" of MeshTrim.
  EnumNames::Register<MirrorAxes>({{"none", MirrorAxes::none},
                                   {"X", MirrorAxes::X},
                                   {"Y", MirrorAxes::Y},
                                   {"Z", MirrorAxes::Z}});
  EnumNames::Register<Processing>({{"CPUSingleThreaded", Processing::CPUSingleThreaded},
                                   {"CPUMultiThreaded", Processing::CPUMultiThreaded},
                                   {"GPU", Processing::GPU}});
  EnumNames::Register<Axes>({{"X", Axes::X}, {"Y", Axes::Y}, {"Z", Axes::Z}});
}

}  // namespace Tarnwick
