#pragma once
// A follower's custom event: fired when the follower enters one of EventBranches, or, for an
// OnKeyPressed event, when EventKey is released.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "splines/EventBranch.h"
#include "splines/FollowerEnums.h"

namespace Tarnwick {

struct BendaraEvent {
  std::string EventName = "Your event name here";
  engine::Event<> CustomEvent;
  std::vector<EventBranch> EventBranches;
  bool Show_Event = true;  // authoring only
  Tarnwick::Event_Type Event_Type = Tarnwick::Event_Type::Branch;
  engine::KeyCode EventKey = engine::KeyCode::Space;

  template <class Archive> void Reflect(Archive& a) {
    a("EventName", EventName);
    a("CustomEvent", CustomEvent);
    a("EventBranches", EventBranches);
    a("Show_Event", Show_Event);
    a("Event_Type", Event_Type);
    a("EventKey", EventKey);
  }
};

}  // namespace Tarnwick
