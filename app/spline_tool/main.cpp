// glyphroll-spline: a command-line tool for spline text files.
//   info [--json] FILE   branches, node counts and lengths
//   resave IN OUT        read a file and write it back
//   from-scene SCENE OUT write the spline of a scene file as a text file
//   mesh FILE ...        build a spline mesh along a file's branches and write it as OBJ
//   follow FILE ...      run an automatic follower on a file's spline and report where it got
// Depends on: splines, engine/core (a headless scene holds the spline while it is worked on).
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FollowCommand.h"
#include "GameTypes.h"
#include "MeshCommand.h"
#include "app/common/InputFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "splines/Bendara.h"
#include "splines/BendaraFile.h"

namespace {

using Tarnwick::BendaraData;
using Tarnwick::BendaraFile;

constexpr const char* kUsage =
    "usage: glyphroll-spline COMMAND ...\n"
    "\n"
    "commands:\n"
    "  info [--json] FILE     print the branches of a spline file: node counts, shared nodes, "
    "lengths;\n"
    "                         --json: per branch its key, nodes, closed, vertices and length, "
    "and the settings\n"
    "  resave IN OUT          read spline file IN and write it to OUT in the current format\n"
    "  from-scene SCENE OUT   write the spline (the first Bendara component) of scene file SCENE "
    "to OUT\n";

// The commands above, the mesh command's own lines, then help.
std::string HelpText() {
  return kUsage + spline_tool::MeshUsage() + spline_tool::FollowUsage() +
         "  --help                 show this help\n";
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

// Per branch its key, node count, whether it is closed, vertex count and length; the settings.
void PrintInfoJson(const std::string& name, const BendaraData& data) {
  const auto& s = data.SplineSettings;
  nlohmann::ordered_json branches = nlohmann::ordered_json::array();
  for (auto [key, branch] : data.DictBranches)
    branches.push_back({{"key", key},
                        {"nodes", branch.Nodes.size()},
                        {"closed", branch.Close},
                        {"vertices", branch.Vertices.size()},
                        {"length", branch.Length}});
  nlohmann::ordered_json doc = {
      {"file", name},
      {"settings",
       {{"smoothness", s.Smoothness},
        {"referenceAxis", AxisName(s.ReferenceAxis)},
        {"interpolateRotation", s.InterpolateRotation == Tarnwick::Switch::On ? "On" : "Off"}}},
      {"branches", std::move(branches)}};
  std::printf("%s\n", doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// The named input must be a readable file before any reader opens it.
bool CheckInput(const std::string& path, int* code) {
  if (std::string problem = tools::InputFileProblem(path); !problem.empty()) {
    *code = Fail(path + ": " + problem);
    return false;
  }
  return true;
}

// A file can be written at the named output before anything is read.
bool CheckOutput(const std::string& path, int* code) {
  if (std::string problem = tools::OutputFileProblem(path); !problem.empty()) {
    *code = Fail(path + ": " + problem);
    return false;
  }
  return true;
}

int Info(const std::string& path, bool json) {
  int code = 0;
  if (!CheckInput(path, &code)) return code;
  BendaraData& data = NewSpline();
  engine::FileError error;
  if (!BendaraFile::ReadBendaraFile(path, data, &error)) return Fail(error);
  if (json)
    PrintInfoJson(path, data);
  else
    PrintInfo(path, data);
  return 0;
}

int Resave(const std::string& in, const std::string& out) {
  int code = 0;
  if (!CheckInput(in, &code) || !CheckOutput(out, &code)) return code;
  BendaraData& data = NewSpline();
  engine::FileError readError;
  if (!BendaraFile::ReadBendaraFile(in, data, &readError)) return Fail(readError);
  std::string error;
  if (!BendaraFile::SaveBendaraFile(out, data, &error)) return Fail(error);
  return 0;
}

int FromScene(const std::string& scenePath, const std::string& out) {
  int code = 0;
  if (!CheckInput(scenePath, &code) || !CheckOutput(out, &code)) return code;
  // Level scenes hold every kind of component the game knows; register them all.
  RegisterGameTypes();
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
  engine::Log::SetSink([](engine::LogLevel, const std::string& m) {
    std::fprintf(stderr, "glyphroll-spline: %s\n", m.c_str());
  });
  if (args.empty()) return Usage("no command given");
  const std::string& cmd = args[0];
  auto need = [&](std::size_t n) { return args.size() == n + 1; };
  if (cmd == "info") {
    if (need(1)) return Info(args[1], false);
    if (need(2) && args[1] == "--json") return Info(args[2], true);
    return Usage("info takes one file, after --json if given");
  }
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
  int code = 1;
  try {
    code = Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fputs("glyphroll-spline: out of memory\n", stderr);
  }
  // Close the scenes while the engine's tables are still alive, not from static destructors.
  engine::SceneManager::CloseAll();
  return code;
}
