// Fuzzes the spline text reader: the parser on any bytes, the writer's output read back, and the
// whole read into a real spline (built through the editing operations) every few inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "splines/Bendara.h"
#include "splines/BendaraFile.h"
#include "splines/detail/SplineFileText.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  Tarnwick::detail::SplineFileContents contents;
  engine::FileError error;
  const bool ok = Tarnwick::detail::ParseSplineFile(text, contents, error);
  if (!ok) {
    Check(error.place.rfind("line ", 0) == 0 && !error.message.empty());
    return 0;
  }
  // What the writer produces must read back with the same branches and nodes.
  const std::string written = Tarnwick::detail::WriteSplineFile(contents);
  Tarnwick::detail::SplineFileContents again;
  Check(Tarnwick::detail::ParseSplineFile(written, again, error));
  std::size_t kept = 0;
  for (const auto& b : contents.branches) kept += b.nodes.size() >= 2 ? 1 : 0;
  Check(again.branches.size() == kept);
  for (std::size_t i = 0, j = 0; i < contents.branches.size(); ++i) {
    if (contents.branches[i].nodes.size() < 2) continue;
    Check(again.branches[j].key == contents.branches[i].key);
    Check(again.branches[j].nodes.size() == contents.branches[i].nodes.size());
    ++j;
  }

  // Building a spline creates scene objects; keep the inputs small and the scene fresh.
  if (size > 4096) return 0;
  static const bool closeAtExit = [] {
    // Close scenes while the engine's tables still exist (before static destructors run).
    return std::atexit([] { engine::Runtime::Instance().Reset(); }) == 0;
  }();
  (void)closeAtExit;
  engine::Runtime::Instance().Reset();
  engine::SceneManager::CreateScene("fuzz");
  auto* spline = engine::GameObject::Create("Bendara")->AddComponent<Tarnwick::Bendara>();
  Tarnwick::BendaraData& data = spline->BendaraData;
  if (data.SplineSettings.Smoothness > 64) data.SplineSettings.Smoothness = 64;
  if (contents.smoothness > 64 || contents.smoothness < -64)
    return 0;  // sampling cost, not a fault
  Check(Tarnwick::BendaraFile::ReadBendaraText(text, data, &error));
  for (auto [key, branch] : data.DictBranches) {
    const std::size_t n = branch.Vertices.size();
    Check(branch.VerticesDistance.size() == n && branch.Normals.size() == n &&
          branch.Speed.size() == n);
    for (const auto& node : branch.Nodes) {
      for (int k : node->SharedNodeData->ConnectedBranches) {
        const Tarnwick::Branch* other = data.DictBranches.Find(k);
        Check(other != nullptr && other->Holds(node));
      }
    }
  }
  return 0;
}
