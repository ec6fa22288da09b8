/*
 * Start creates the spline object first, then a closed branch through nodes at plus and minus
 * Radius on x, and last the optional sleepers and follower. Oval() gives null until Start has run.
 */
#include "splines/samples/OvalShape.h"

#include "splines/BendaraAPI.h"
#include "splines/samples/TrackSleepers.h"

namespace Tarnwick {

void OvalShape::Start() {
  using API = BendaraAPI;
  BendaraData& data = *API::Bendara_Create(Origin);
  oval_ = data.Bendara;
  NodePtr right = API::Node_Create(data, {Radius, 0, 0}, SpaceType::Local);
  NodePtr left = API::Node_Create(data, {-Radius, 0, 0}, SpaceType::Local);
  const int key = API::Branch_Create(data);
  API::Branch_Add_Node_End(data, key, right);
  API::Branch_Add_Node_End(data, key, left);
  API::Branch_Close(data, key, true);
  // The two nodes get opposite handle signs because the loop passes them in opposite directions
  // along z; with equal signs the two halves would cross.
  API::Node_Handles_Set_Position(data, right, {0, 0, -Power}, {0, 0, Power}, SpaceType::Local,
                                 true);
  API::Node_Handles_Set_Position(data, left, {0, 0, Power}, {0, 0, -Power}, SpaceType::Local, true);

  TrackSleepers::AddTo(*data.Bendara, TrackMesh.get(), TrackMaterial.get());
  if (engine::GameObject* rider = Follower.get()) {
    FollowerPtr f = API::Follower_Create(data);
    f->FollowerGO = rider;
    f->Speed = FollowerSpeed;
  }
}

Tarnwick::BendaraData* OvalShape::Oval() const {
  Tarnwick::Bendara* spline = oval_.get();
  return spline ? &spline->BendaraData : nullptr;
}

}  // namespace Tarnwick
