// The deformation benchmark scene as the game opens it: the forked track dressed from code with
// rails and the mirrored fence, the screen's label for each back-end and the terrain slider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gpu/ComputeDevice.h"
#include "engine/jobs/SystemInfo.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "spline_meshes/InGameUI.h"
#include "spline_meshes/SMDAPIExample.h"
#include "splines/SplineComponents.h"
#include "tests/engine/ui_gallery/GalleryWorld.h"

namespace {

using Tarnwick::Processing;

// Opens the benchmark scene anew for each test and keeps plain pointers to its two main
// components. The scene owns them, so they are valid only while it is open.
class MeshBenchScene : public gallery_test::GalleryWorld {
 protected:
  void SetUp() override {
    GalleryWorld::SetUp();
    // Both registrations come before OpenScene, so that these component types are known when the
    // scene's objects are made.
    Tarnwick::RegisterSplineComponents();
    RegisterGameComponents();
    ASSERT_EQ(OpenScene("scenes/MeshBench.json", {1280, 720}), "");
    example = engine::FindObjectOfType<Tarnwick::SMDAPIExample>();
    screen = engine::FindObjectOfType<Tarnwick::InGameUI>();
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use these
    // pointers without checking them again.
    ASSERT_NE(example, nullptr);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(example->deformedMesh(), nullptr);
  }
  std::string Label() const { return screen->DeviceName->text(); }
  // Every branch's shown mesh, in key order.
  std::vector<engine::Mesh*> Meshes() const {
    // Looked up afresh on every call, so that the result holds the meshes shown now and not ones
    // from before a rebuild.
    std::vector<engine::Mesh*> out;
    for (auto& [key, entry] : example->deformedMesh()->DMBranches)
      out.push_back(entry.MeshHolder->GetComponent<engine::MeshFilter>()->sharedMesh());
    return out;
  }

  Tarnwick::SMDAPIExample* example = nullptr;
  Tarnwick::InGameUI* screen = nullptr;
};

TEST_F(MeshBenchScene, TheForkedTrackCarriesRailsAndTheFence) {
  Tarnwick::DeformedMesh& dm = *example->deformedMesh();
  ASSERT_GE(dm.DMBranches.size(), 3u);
  for (auto& [key, entry] : dm.DMBranches) {
    ASSERT_FALSE(entry.TemplateMeshes.empty()) << "branch " << key;
    EXPECT_EQ(entry.TemplateMeshes[0]->name, "Rail") << "branch " << key;
    engine::Mesh* shown = entry.MeshHolder->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->vertexCount(), 0) << "branch " << key;
  }
  const auto& first = dm.DMBranches.at(0);
  ASSERT_EQ(first.TemplateMeshes.size(), 2u);
  const Tarnwick::TemplateMesh& fence = *first.TemplateMeshes[1];
  EXPECT_EQ(fence.name, "Fence");
  // Each repeat of the fence along the branch adds two instances, so a tiling of 4 would give 8.
  EXPECT_EQ(fence.LayerCombineInstances.size(), 2u * static_cast<size_t>(fence.Tiling))
      << "each panel and its mirror image";
  // The materials stand in the same order as the template meshes: rail first, then fence.
  EXPECT_EQ(first.MaterialNames, (std::vector<std::string>{"BenchRail", "BenchFence"}));
}

TEST_F(MeshBenchScene, TheLabelNamesTheBackEndAndTimesTheRebuild) {
  const std::string cpu = "Processing:" + engine::SystemInfo::processorType();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means
  // "begins with". The measured time differs from run to run, so only the text before it and the
  // unit after it are checked.
  EXPECT_EQ(Label().rfind(cpu + "\nCores used:1\nProcessing time:", 0), 0u) << Label();
  EXPECT_EQ(Label().substr(Label().size() - 3), " ms");
  const std::vector<engine::Mesh*> meshes = Meshes();
  // A copy of the single-threaded result, kept because the switches below rebuild the mesh. It is
  // the reference for the GPU vertices.
  const std::vector<engine::Vector3> single = meshes[1]->vertices();

  // No frame is stepped after SetValue, so the back-end, the mesh and the label must all be up to
  // date by the time it returns.
  screen->ProcessingDropDown->SetValue(1);
  EXPECT_EQ(example->deformedMesh()->_Processing, Processing::CPUMultiThreaded);
  EXPECT_EQ(
      Label().rfind(cpu + "\nCores used:" + std::to_string(engine::SystemInfo::processorCount()) +
                        "\nProcessing time:",
                    0),
      0u)
      << Label();
  screen->ProcessingDropDown->SetValue(2);
  EXPECT_EQ(example->deformedMesh()->_Processing, Processing::GPU);
  EXPECT_EQ(
      Label().rfind(
          "Processing:" + engine::ComputeDevice::graphicsDeviceName() + "\nProcessing time:", 0),
      0u)
      << Label();
  // The same branch as the reference, index 1 in key order. The two results are compared within
  // 1e-3 units rather than exactly, since floating-point rounding can differ between processors.
  const std::vector<engine::Vector3> gpu = Meshes()[1]->vertices();
  ASSERT_EQ(gpu.size(), single.size());
  for (size_t i = 0; i < gpu.size(); ++i)
    ASSERT_LT((gpu[i] - single[i]).magnitude(), 1e-3f) << "vertex " << i;

  // An unknown choice keeps the back-end and still times a rebuild.
  screen->ProcessingDropDown->options.push_back({"Other"});
  screen->ProcessingDropDown->SetValue(3);
  EXPECT_EQ(example->deformedMesh()->_Processing, Processing::GPU);
  // Searched for anywhere in the label, since the lines before it depend on the back-end.
  EXPECT_NE(Label().find("\nProcessing time:"), std::string::npos);
}

TEST_F(MeshBenchScene, TheSliderTurnsTheTerrain) {
  // The angle is read without stepping a frame, so the slider's handler has to turn the terrain
  // during SetValue.
  screen->TerainRotation->SetValue(0.5f);
  EXPECT_NEAR(screen->Terain->transform()->eulerAngles().y, 45.0f, 1e-3f);
}

}  // namespace
