/*
 * Builds a small spline network from six nodes and dresses it through SMDAPI. The order matters:
 * nodes and handles come first because AutoTile reads the finished branch lengths, setups are
 * attached next, and a single redraw ends the work.
 */
#include "spline_meshes/SMDAPIExample.h"

#include "spline_meshes/SMDAPI.h"
#include "splines/BendaraAPI.h"

namespace Tarnwick {

using engine::Vector3;

void SMDAPIExample::Start() {
  BendaraData* data = BendaraAPI::Bendara_Create({60, 0, 0});
  auto node = [data](Vector3 local) {
    return BendaraAPI::Node_Create(*data, local, SpaceType::Local);
  };
  const NodePtr n1 = node({-20, 0, 0}), n2 = node({10, 0, 0}), n3 = node({30, 0, 10}),
                n4 = node({80, 0, 10}), a = node({30, 0, -10}), b = node({80, 0, -10});

  const int first = BendaraAPI::Branch_Create(*data);
  // Branches meet by sharing a node, not by having two at the same spot: n2, b and n4 are each
  // given to two branches.
  for (const NodePtr& n : {n1, n2, n3, n4}) BendaraAPI::Branch_Add_Node_End(*data, first, n);
  const int fork = BendaraAPI::Branch_Create(*data);
  for (const NodePtr& n : {n2, a, b}) BendaraAPI::Branch_Add_Node_End(*data, fork, n);
  const int join = BendaraAPI::Branch_Create(*data);
  for (const NodePtr& n : {b, n4}) BendaraAPI::Branch_Add_Node_End(*data, join, n);
  BendaraAPI::Node_FlipHandles(*data, join, 1);

  for (const NodePtr& n : {n1, n2, n3, a})
    BendaraAPI::Node_Handles_Set_Position(*data, n, {-5, 0, 0}, {5, 0, 0}, SpaceType::Local, true);
  for (const NodePtr& n : {n4, b})
    BendaraAPI::Node_Handles_Set_Position(*data, n, {-15, 0, 0}, {15, 0, 0}, SpaceType::Local,
                                          true);

  DeformedMesh* dm = SMDAPI::Add_DeformMesh(*data);
  if (!dm) return;
  deformedMesh_ = dm;
  for (int key : data->DictBranches.Keys()) {
    // Each branch needs a rail setup of its own, since AutoTile writes a copy count for that
    // branch's length into the setup.
    TemplateMeshPtr rail = SMDAPI::Create_TemplateMesh(*dm, Rail.get());
    SMDAPI::Set_DeformationType(*rail, DeformationType::Deformation);
    SMDAPI::Set_Spacing(*rail, 11.2f);
    SMDAPI::Set_Rotation(*rail, {-90, -90, 180});
    SMDAPI::Set_TemplateMesh_BranchKey(*dm, rail, key);
    SMDAPI::AutoTile(*rail, data->DictBranches.at(key));
  }
  TemplateMeshPtr fence = SMDAPI::Create_TemplateMesh(*dm, Fence.get());
  SMDAPI::Set_DeformationType(*fence, DeformationType::Deformation);
  SMDAPI::Set_Spacing(*fence, 4);
  SMDAPI::Set_Rotation(*fence, {0, 90, 0});
  SMDAPI::Set_Offset(*fence, {-2, 0, 0});
  SMDAPI::Set_MirrorAxis(*fence, MirrorAxes::X);
  SMDAPI::Set_TemplateMesh_BranchKey(*dm, fence, 0);
  // Without a branch 0 the fence would keep its default Tiling of 3.
  if (const Branch* branch = data->DictBranches.Find(0)) SMDAPI::AutoTile(*fence, *branch);
  // Nothing above has laid out the new setups, and Deformation setups need a base layout before
  // they can be bent, hence `true`.
  SMDAPI::Update_Branches(*dm, true);
}

}  // namespace Tarnwick
