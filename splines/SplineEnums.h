#pragma once
// Enumerations of the spline library. Stored as 32-bit signed integers in scene files and in the
// spline text file, so every value is written out explicitly.
#include <cstdint>

namespace Tarnwick {

// 0 means on.
enum class Switch : int32_t { On = 0, Off = 1 };

// How a node's handles shape the curve: Free ignores them (straight segments), Smooth mirrors the
// first handle through the node, Broken uses both where they stand.
enum class NodeType : int32_t { Free = 0, Smooth = 1, Broken = 2 };

// Axis of the spline object from which vertex normals are derived.
enum class RefAxis : int32_t { X = 0, Y = 1, Z = 2 };

// World coordinates, or coordinates relative to the parent (the spline object for a node, the node
// for a handle).
enum class SpaceType : int32_t { Local = 0, World = 1 };

enum class KeyboardDirection : int32_t { Forward = 0, Backward = 1, Left = 2, Right = 3, None = 4 };

// Editing-tool state; nothing in the library reads it.
enum class User_Actions : int32_t {
  None = 0,
  Add = 1,
  Fuse = 2,
  Weld = 3,
  SpeedEdit = 4,
  NormalEdit = 5,
  ScaleEdit = 6,
  CoordinatesEdit = 7
};

}  // namespace Tarnwick
