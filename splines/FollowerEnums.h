#pragma once
// Enumerations of followers and trains. Stored as 32-bit signed integers, like the spline
// enumerations.
#include <cstdint>

namespace Tarnwick {

// Random: moves by itself and draws a branch at random at a fork. Keyboard: driven by the
// spline's up/down keys, the left/right keys choose at a fork.
enum class FollowerAnimation : int32_t { Random = 0, Keyboard = 1 };

// Only OnKeyPressed changes when an event fires; the others label the event for authoring.
enum class Event_Type : int32_t { Branch = 0, OnAwake = 1, IDLE = 2, OnMove = 3, OnKeyPressed = 4 };

// Which end of a branch a follower must enter it by for a branch event to fire.
enum class Branch_Fork : int32_t { Both = 0, Beginning = 1, End = 2 };

}  // namespace Tarnwick
