#pragma once
// Makes the UI toolkit's components loadable from scene files: component types, the names of
// their enumerations, the methods scene events may call, and the font asset loader (".ttf" paths
// under the assets folder, or absolute). Call once at start-up, before scenes load; calling it
// again is harmless.
// Depends on engine/scene.

namespace engine {

void RegisterUiComponents();

}  // namespace engine
