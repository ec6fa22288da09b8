// glyphroll-spline: a command-line tool for spline text files.
//   info FILE            branches, node counts and lengths
//   resave IN OUT        read a file and write it back
//   from-scene SCENE OUT write the spline of a scene file as a text file
//   mesh FILE ...        build a spline mesh along a file's branches and write it as OBJ
//   follow FILE ...      run an automatic follower on a file's spline and report where it got
// Depends on: splines, engine/core (a headless scene holds the spline while it is worked on).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FollowCommand.h"
#include "MeshCommand.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SceneFile.h"
#include "splines/Bendara.h"
#include "splines/BendaraFile.h"
#include "splines/SplineComponents.h"
#ifdef GLYPHROLL_SPLINE_TOOL_WITH_GAME
#include "game/GameComponents.h"
#endif

namespace {

using Tarnwick::BendaraData;
using Tarnwick::BendaraFile;

constexpr const char* kUsage =
    "usage: glyphroll-spline COMMAND ...\n"
    "\n"
    "commands:\n"
    "  info FILE              print the branches of a spline file: node counts, shared nodes, "
    "lengths\n"
    "  resave IN OUT          read spline file IN and write it to OUT in the current format\n"
    "  from-scene SCENE OUT   write the spline (the first Bendara component) of scene file SCENE "
    "to OUT\n";

// The commands above, the mesh command's own lines, then help.
std::string HelpText() {
  return kUsage + spline_tool::MeshUsage() + spline_tool::FollowUsage() + "  --help                 show this help\n";
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "glyphroll-spline: %s\n", message.c_str());
  return 1;
}

int Fail(const engine::FileError& error) { return Fail(error.ToString()); }

int Usage(const std::string& message) {
  std::fprintf(stderr, "glyphroll-spline: %s\n\n%s", message.c_str(), HelpText().c_str());
  return 2;
}

// A spline object in a scene of its own, for reading files into.
BendaraData& NewSpline() {
  engine::Scene* scene = engine::SceneManager::CreateScene("glyphroll-spline");
  engine::GameObject* go = engine::GameObject::Create("Bendara", scene);
  return go->AddComponent<Tarnwick::Bendara>()->BendaraData;
}

const char* AxisName(Tarnwick::RefAxis a) {
  switch (a) {
    case Tarnwick::RefAxis::X:
      return "X";
    case Tarnwick::RefAxis::Y:
      return "Y";
    case Tarnwick::RefAxis::Z:
      return "Z";
  }
  return "?";
}

void PrintInfo(const std::string& name, const BendaraData& data) {
  const auto& s = data.SplineSettings;
  std::printf("%s: %d branch%s, smoothness %d, reference axis %s, interpolate rotation %s\n",
              name.c_str(), data.DictBranches.Count(), data.DictBranches.Count() == 1 ? "" : "es",
              s.Smoothness, AxisName(s.ReferenceAxis),
              s.InterpolateRotation == Tarnwick::Switch::On ? "On" : "Off");
  for (auto [key, branch] : data.DictBranches) {
    int shared = 0;
    for (const auto& n : branch.Nodes) shared += n->IsShared() ? 1 : 0;
    std::printf("  branch %d: %zu nodes (%d shared), %zu vertices, length %.3f\n", key,
                branch.Nodes.size(), shared, branch.Vertices.size(),
                static_cast<double>(branch.Length));
  }
}

int Info(const std::string& path) {
  BendaraData& data = NewSpline();
  engine::FileError error;
  if (!BendaraFile::ReadBendaraFile(path, data, &error)) return Fail(error);
  PrintInfo(path, data);
  return 0;
}

int Resave(const std::string& in, const std::string& out) {
  BendaraData& data = NewSpline();
  engine::FileError readError;
  if (!BendaraFile::ReadBendaraFile(in, data, &readError)) return Fail(readError);
  std::string error;
  if (!BendaraFile::SaveBendaraFile(out, data, &error)) return Fail(error);
  return 0;
}

int FromScene(const std::string& scenePath, const std::string& out) {
  // Level scenes hold game components besides the track; register every type the tool knows.
#ifdef GLYPHROLL_SPLINE_TOOL_WITH_GAME
  RegisterGameComponents();
#endif
  Tarnwick::RegisterSplineComponents();
  engine::SceneFile::Install();
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(scenePath, ec).string();
  engine::FileError loadError;
  if (!engine::SceneManager::LoadSceneNow(ec ? scenePath : absolute, &loadError))
    return Fail(loadError);
  auto* spline = engine::FindObjectOfType<Tarnwick::Bendara>(true);
  if (!spline) return Fail("scene " + scenePath + ": no spline (Bendara component) in it");
  std::string error;
  if (!BendaraFile::SaveBendaraFile(out, spline->BendaraData, &error)) return Fail(error);
  return 0;
}

}  // namespace

static int Run(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    }
  // Library messages go to stderr with the tool's prefix, not mixed into the output.
  engine::Debug::SetSink([](engine::LogLevel, const std::string& m) {
    std::fprintf(stderr, "glyphroll-spline: %s\n", m.c_str());
  });
  if (args.empty()) return Usage("no command given");
  const std::string& cmd = args[0];
  auto need = [&](std::size_t n) { return args.size() == n + 1; };
  if (cmd == "info") return need(1) ? Info(args[1]) : Usage("info takes one file");
  if (cmd == "resave")
    return need(2) ? Resave(args[1], args[2]) : Usage("resave takes an input and an output file");
  if (cmd == "mesh") return spline_tool::RunMeshCommand({args.begin() + 1, args.end()});
  if (cmd == "follow") return spline_tool::RunFollowCommand({args.begin() + 1, args.end()});
  if (cmd == "from-scene")
    return need(2) ? FromScene(args[1], args[2])
                   : Usage("from-scene takes a scene file and an output file");
  return Usage("unknown command \"" + cmd + "\"");
}

int main(int argc, char** argv) {
  const int code = Run(std::vector<std::string>(argv + 1, argv + argc));
  // Close the scenes while the engine's tables are still alive, not from static destructors.
  engine::SceneManager::CloseAll();
  return code;
}
