/*
 * Finds the spline's branch and a DeformedMesh first, then readies and attaches each setup, so
 * that the one Update_Branch call at the end comes after every attachment.
 */
#include "spline_meshes/TrackDressing.h"

#include "spline_meshes/SMDAPI.h"
#include "splines/Bendara.h"

namespace Tarnwick {

void TrackDressing::Start() {
  auto* spline = GetComponent<Bendara>();
  if (!spline) return;
  DeformedMesh* dm = GetComponent<DeformedMesh>();
  if (!dm) dm = SMDAPI::Add_DeformMesh(spline->BendaraData);
  const Branch* branch = spline->BendaraData.DictBranches.Find(branchKey);
  if (!dm || !branch) return;
  deformedMesh_ = dm;
  dm->DMBranches_List_Adjust(branchKey);
  for (const TemplateMeshPtr& setup : setups) {
    if (!setup || !setup->Template) continue;
    if (!setup->Material)
      setup->Material = SMDAPI::Create_TemplateMesh(*dm, setup->Template.get())->Material;
    // Fitted before it is attached; a Tiling of 0 counts as chosen and stays as it is.
    if (setup->Tiling < 0) SMDAPI::AutoTile(*setup, *branch);
    SMDAPI::Set_TemplateMesh_BranchKey(*dm, setup, branchKey);
  }
  SMDAPI::Update_Branch(*dm, branchKey, true);
}

}  // namespace Tarnwick
