// Fuzzes the scene file reader: any bytes through the JSON parser and the loader, with the
// engine's render and physics components and the tests' Kitchen (a field of every kind). A file
// either loads or gives an error naming it; nothing of a failed file stays; a loaded scene saved
// again loads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/AssetPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/scene/FieldKinds.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void Setup() {
  // Asset and template references resolve nowhere: they must fail with a message.
  engine::AssetPaths::SetRoot("/nonexistent/glyphroll-fuzz-assets");
  engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  using scenetest::Mode;
  engine::ComponentRegistry::Register<scenetest::Kitchen>("Kitchen");
  engine::EnumNames::Register<Mode>(
      {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
  engine::SceneFile::Install();
  // Close scenes while the engine's tables still exist (before static destructors run).
  std::atexit([] { engine::Runtime::Instance().Reset(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size > 1 << 16) return 0;  // big files only cost time
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  engine::FileError error("fuzz.json", {}, {});
  const engine::Json file = engine::ParseJson(text, error);
  if (file.is_discarded()) {
    Check(error.failed() && error.place.rfind("line ", 0) == 0);
    return 0;
  }
  engine::Runtime::Instance().Reset();
  engine::Scene* scene = engine::SceneManager::CreateScene("fuzz");
  if (!engine::SceneFile::LoadJson(file, *scene, "fuzz.json", &error)) {
    Check(error.failed() && error.file == "fuzz.json");
    Check(scene->allObjects().empty());  // a bad file loads nothing
    return 0;
  }
  // What the writer makes of a loaded scene is a file the reader takes.
  const engine::Json saved = engine::SceneFile::ToJson(*scene);
  engine::Scene* again = engine::SceneManager::CreateScene("again", true);
  Check(engine::SceneFile::LoadJson(saved, *again, "saved.json", &error));
  Check(again->allObjects().size() == scene->allObjects().size());
  return 0;
}
