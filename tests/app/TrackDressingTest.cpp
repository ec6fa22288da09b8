// The level tracks as the game opens them: curbs bent along both sides of the ball track and
// lamp posts standing clear of every part of it, laid when the level starts.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/MeshFilter.h"
#include "game/GameComponents.h"
#include "glyphs/drawing/GlyphComponents.h"
#include "spline_meshes/TrackDressing.h"
#include "splines/SplineComponents.h"
#include "tests/engine/ui_gallery/GalleryWorld.h"

namespace {

// Opens each level in a freshly reset runtime and measures the meshes its track dressing built
// against the vertices of branch 0. The branch's first template must be the curbs, bent and
// repeated along the track, and the later ones lamps, placed by alignment. Both checks share one
// distance helper: curb vertices must stay near the track, lamp vertices away from it. Component
// types are registered after the reset and before the scene opens.
class TrackDressingLevels : public gallery_test::GalleryWorld {};

TEST_F(TrackDressingLevels, CurbsFollowTheTrackAndLampsStandClear) {
  for (const char* level : {"scenes/Level1.json", "scenes/Level7.json"}) {
    engine::Runtime::Instance().Reset();
    Orvane::GlyphRecognition::RegisterGlyphComponents();
    Tarnwick::RegisterSplineComponents();
    RegisterGameComponents();
    ASSERT_EQ(OpenScene(level, {1280, 720}), "");
    auto* dressing = engine::FindObjectOfType<Tarnwick::TrackDressing>();
    ASSERT_NE(dressing, nullptr) << level;
    Tarnwick::DeformedMesh* dm = dressing->deformedMesh();
    ASSERT_NE(dm, nullptr) << level;
    const Tarnwick::Branch& track = dm->BendaraData()->DictBranches.at(0);
    const Tarnwick::DMBranch& entry = dm->DMBranches.at(0);
    engine::Mesh* shown = entry.MeshHolder->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_NE(shown, nullptr) << level;
    EXPECT_EQ(shown->subMeshCount(), 2) << level << ": curbs and lamps";

    // Distance on the ground plane to the closest track vertex; height is ignored, so a lamp's
    // overhanging part counts too. Gaps between vertices add a little: with vertices 1 apart, a
    // point 1.5 beside their midpoint measures about 1.58.
    auto nearest = [&track](engine::Vector3 p) {
      float best = 1e9f;
      for (const engine::Vector3& q : track.Vertices)
        best = std::min(best, std::hypot(p.x - q.x, p.z - q.z));
      return best;
    };
    const Tarnwick::TemplateMesh& curbs = *entry.TemplateMeshes.front();
    ASSERT_EQ(curbs._DeformationType, Tarnwick::DeformationType::Deformation) << level;
    EXPECT_GT(curbs.Tiling, 1) << level << ": fitted to the track";
    for (const engine::Vector3& v : curbs.Template_DeformedMesh->vertices())
      ASSERT_LT(nearest(v), 1.6f) << level << ": a curb strays from the track";
    int lamps = 0;
    // Starts at 1 because template 0 is the curbs.
    for (size_t s = 1; s < entry.TemplateMeshes.size(); ++s) {
      const Tarnwick::TemplateMesh& lamp = *entry.TemplateMeshes[s];
      ASSERT_EQ(lamp._DeformationType, Tarnwick::DeformationType::Alignement) << level;
      for (const engine::Vector3& v : lamp.Template_DeformedMesh->vertices())
        ASSERT_GT(nearest(v), 1.2f) << level << ": lamp " << s << " stands on the track";
      ++lamps;
    }
    // Without this count, a branch with no lamps would pass the loop unchecked.
    EXPECT_GT(lamps, 3) << level;
  }
}

}  // namespace
