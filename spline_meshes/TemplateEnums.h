#pragma once
// Enumerations of the deformed-mesh setups (32-bit values, as stored in scene files).
#include <cstdint>

namespace Tarnwick {

// How the copies of a setup follow the branch: bent vertex by vertex, or placed rigidly.
enum class DeformationType : int32_t { Deformation = 0, Alignement = 1 };
// How vertices beyond the branch ends are treated: flattened onto the end (trimmed) or carried
// straight on along the end's axis.
enum class MeshTrim : int32_t { None = 0, Left = 1, Right = 2, Both = 3 };
enum class MirrorAxes : int32_t { none = 0, X = 1, Y = 2, Z = 3 };
// Which back-end bends the vertices.
enum class Processing : int32_t { CPUSingleThreaded = 0, CPUMultiThreaded = 1, GPU = 2 };
enum class Axes : int32_t { X = 0, Y = 1, Z = 2 };

// Registers the names above for scene files ("Deformation" as well as 0).
void RegisterTemplateEnumNames();

}  // namespace Tarnwick
