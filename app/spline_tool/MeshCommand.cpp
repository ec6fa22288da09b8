/*
 * Parses the arguments after "mesh" into a MeshJob, then builds one mesh from a spline file and
 * writes it out. Option handling is table-driven: ParseMeshArguments looks each argument up in the
 * rows of MeshOptions and lets the row change the job, and MeshUsage prints the same rows. A
 * mesh-kind row doesn't build anything while parsing; it stores a closure in the job.
 * RunMeshCommand calls that closure only after the spline file has been read and the vertex
 * estimate has passed the limit, so the order of options on the command line doesn't matter.
 */
#include "MeshCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/SceneManager.h"
#include "engine/render/MeshFilter.h"
#include "spline_meshes/Extrude.h"
#include "spline_meshes/ObjFile.h"
#include "spline_meshes/PlaneMesh.h"
#include "spline_meshes/TubeMesh.h"
#include "splines/Bendara.h"
#include "splines/BendaraAPI.h"
#include "splines/BendaraFile.h"

namespace spline_tool {

namespace {

using Tarnwick::Switch;

// The parts of a comma-separated value ("0.2,8" -> "0.2", "8").
std::vector<std::string> Split(const std::string& value) {
  std::vector<std::string> parts;
  std::stringstream in(value);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  // getline yields no empty part after a final comma, so it is added here. "0.2," becomes "0.2"
  // and "", and "0.2,8," has three parts; both then fail the tube's checks instead of passing as a
  // shorter value.
  if (!value.empty() && value.back() == ',') parts.emplace_back();
  return parts;
}

// The whole text as a finite number, or false.
bool ReadFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character it can't use, so "1x" parses as 1 and only the end
  // check refuses it. It also accepts "inf" and "nan", which isfinite turns away. `out` may
  // already be overwritten when this returns false.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Whole decimal integers only: "2.5" stops at the dot and is refused, and a number too big for int
// comes back as a range error.
bool ReadInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A mesh holder (filter and renderer) under the spline object, as the mesh components expect.
template <class T> T* AddMeshComponent(engine::GameObject& spline) {
  // The spline object must already carry its Bendara component, since the result is used
  // unchecked; RunMeshCommand adds it before calling `build`.
  auto* bendara = spline.GetComponent<Tarnwick::Bendara>();
  engine::GameObject* holder =
      Tarnwick::BendaraAPI::AddMeshHolder(bendara->BendaraData, "MeshHolder");
  T* component = spline.AddComponent<T>();
  component->MeshHolder = holder;
  component->Mesh = holder->GetComponent<engine::MeshFilter>();
  component->MeshRenderer = holder->GetComponent<engine::MeshRenderer>();
  return component;
}

// Call this before Build, so that the face settings are in place when the mesh is drawn.
template <class T> void ApplyFaces(const MeshJob& job, T& component) {
  component.TwoSided = job.twoSided;
  component.FlipFaces = job.flipFaces;
  component.UVRotation = job.uvRotation;
}

// Returns null when the component has no mesh filter or the filter no mesh; RunMeshCommand reports
// that as a failure.
template <class T> engine::Mesh* Build(T& component) {
  component.DrawMesh_Branches();
  return component.Mesh ? component.Mesh->sharedMesh() : nullptr;
}

std::string ParsePlane(const std::string& value, MeshJob& job) {
  float width = 0;
  // Only zero is refused; a negative half width passes.
  if (!ReadFloat(value, width) || width == 0)
    return "--plane wants the half width W, a number other than 0 (e.g. --plane 1), got \"" +
           value + "\"";
  job.verticesPerSample = 2;
  // The width is captured by value because the closure outlives this call. The face settings come
  // from `j` at build time instead, so a --two-sided given after --plane still counts.
  job.build = [width](const MeshJob& j, engine::GameObject& spline, std::string*) {
    auto* plane = AddMeshComponent<Tarnwick::PlaneMesh>(spline);
    plane->Width = width;
    ApplyFaces(j, *plane);
    return Build(*plane);
  };
  return {};
}

std::string ParseTube(const std::string& value, MeshJob& job) {
  const std::vector<std::string> parts = Split(value);
  float radius = 0;
  int segments = 0;
  if (parts.size() != 2 || !ReadFloat(parts[0], radius) || !ReadInt(parts[1], segments) ||
      segments < 1)
    return "--tube wants RADIUS,SEGMENTS with at least 1 segment (e.g. --tube 0.2,8), got \"" +
           value + "\"";
  // Widened to double before the 1 is added, so the largest int can't overflow. "0.2,8" gives 9
  // vertices per sample.
  job.verticesPerSample = static_cast<double>(segments) + 1;
  job.build = [radius, segments](const MeshJob& j, engine::GameObject& spline, std::string*) {
    auto* tube = AddMeshComponent<Tarnwick::TubeMesh>(spline);
    tube->Radius = radius;
    tube->Segments = segments;
    ApplyFaces(j, *tube);
    return Build(*tube);
  };
  return {};
}

// Names match exactly, case included; `parts` is left alone when none fits.
bool ReadParts(const std::string& text, Tarnwick::ExtrudeParts& parts) {
  static const std::pair<const char*, Tarnwick::ExtrudeParts> kNames[] = {
      {"BodyOnly", Tarnwick::ExtrudeParts::BodyOnly},
      {"CapOnly", Tarnwick::ExtrudeParts::CapOnly},
      {"CapAndBody", Tarnwick::ExtrudeParts::CapAndBody},
      {"Shell", Tarnwick::ExtrudeParts::Shell}};
  for (const auto& [name, value] : kNames)
    if (text == name) {
      parts = value;
      return true;
    }
  return false;
}

std::string ParseExtrude(const std::string& value, MeshJob& job) {
  const std::vector<std::string> parts = Split(value);
  Tarnwick::ExtrudeParts shape{};
  float height = 0, radius = 2;
  int rings = 0;
  // The size test comes first because the later tests index into `parts`. With three parts the
  // radius keeps its default of 2. "Shell,1,0,0.2" has 0 rings, which makes (0 + 2) * 2 + 4 = 8
  // vertices per sample.
  if (parts.size() < 3 || parts.size() > 4 || !ReadParts(parts[0], shape) ||
      !ReadFloat(parts[1], height) || !ReadInt(parts[2], rings) || rings < 0 ||
      (parts.size() == 4 && !ReadFloat(parts[3], radius)))
    return "--extrude wants PARTS,HEIGHT,RINGS[,RADIUS] with PARTS one of BodyOnly, CapOnly, "
           "CapAndBody, "
           "Shell and RINGS at least 0 (e.g. --extrude Shell,1,0,0.2), got \"" +
           value + "\"";
  // Two walls and their rims for a shell, one wall and the caps otherwise.
  job.verticesPerSample = (static_cast<double>(rings) + 2) * 2 + 4;
  job.build = [=](const MeshJob& j, engine::GameObject& spline, std::string*) {
    auto* extrude = AddMeshComponent<Tarnwick::Extrude>(spline);
    extrude->ExtrudeParts = shape;
    extrude->Height = height;
    extrude->Rings = rings;
    extrude->Radius = radius;
    ApplyFaces(j, *extrude);
    return Build(*extrude);
  };
  return {};
}

std::string ParseUvRotation(const std::string& value, MeshJob& job) {
  if (!ReadFloat(value, job.uvRotation))
    return "--uv-rotation wants an angle in degrees (e.g. --uv-rotation 90), got \"" + value + "\"";
  return {};
}

// Meshes above this many vertices are refused: the components would not build them, and their
// OBJ files would run to gigabytes.
constexpr double kMostVertices = Tarnwick::TubeMesh::kMostVertices;
// RunMeshCommand checks one limit for every mesh kind, so compilation stops if the tube's and the
// extrusion's ever differ.
static_assert(kMostVertices == Tarnwick::Extrude::kMostVertices);

int Fail(const std::string& message, int code = 1) {
  std::fprintf(stderr, "glyphroll-spline: %s\n", message.c_str());
  return code;
}

}  // namespace

std::vector<MeshOption>& MeshOptions() {
  static std::vector<MeshOption> options = {
      {"--plane", "W", "a flat ribbon reaching W to each side of the centre line", true,
       ParsePlane},
      {"--tube", "R,S", "a tube of radius R with S sides", true, ParseTube},
      {"--extrude", "PARTS,HEIGHT,RINGS[,RADIUS]",
       "walls HEIGHT high along the spline's reference axis, RINGS rings between\n"
       "bottom and top; PARTS: BodyOnly, CapOnly, CapAndBody or Shell\n"
       "(hollow, RADIUS thick, default 2)",
       true, ParseExtrude},
      {"--two-sided", nullptr, "add a back face for every face", false,
       [](const std::string&, MeshJob& job) {
         job.twoSided = Switch::On;
         return std::string();
       }},
      {"--flip", nullptr, "reverse every face and normal", false,
       [](const std::string&, MeshJob& job) {
         job.flipFaces = Switch::On;
         return std::string();
       }},
      {"--uv-rotation", "DEG", "rotate every UV by DEG degrees", false, ParseUvRotation},
      {"--obj", "OUT.obj", "the Wavefront OBJ file to write (required)", false,
       [](const std::string& value, MeshJob& job) {
         // Catches an explicitly empty name; a missing --obj is found at the end of
         // ParseMeshArguments.
         job.objFile = value;
         return value.empty() ? std::string("--obj wants a file name") : std::string();
       }},
  };
  // The static initializer runs on the first call only. Appending on each call would repeat the
  // rows, and growing the vector would invalidate the row pointer that ParseMeshArguments holds.
  static const bool withDeform = (AppendDeformOptions(options), true);
  (void)withDeform;
  return options;
}

std::string MeshUsage() {
  std::string kinds, out;
  // A mesh-kind row needs a non-null value text, because it is appended here without a check.
  for (const MeshOption& o : MeshOptions())
    if (o.meshKind) kinds += std::string(kinds.empty() ? "" : " | ") + o.name + " " + o.value;
  out = "  mesh FILE " + kinds +
        " [options] --obj OUT.obj\n"
        "                         build a mesh along every branch of spline file FILE and write it "
        "as OBJ\n";
  for (const MeshOption& o : MeshOptions()) {
    std::string left =
        std::string("      ") + o.name + (o.value ? std::string(" ") + o.value : std::string());
    // Help lines start in one column; a long option name gets a line of its own.
    const std::string indent(30, ' ');
    // "--two-sided" with its indent is 17 characters and gets 13 spaces; "--extrude" with its
    // value text is 43, so its help starts on the next line.
    left = left.size() < indent.size() ? left + indent.substr(left.size()) : left + "\n" + indent;
    std::string help = o.help;
    for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
      help.insert(nl + 1, indent);
    out += left + help + "\n";
  }
  return out;
}

std::string ParseMeshArguments(const std::vector<std::string>& args, MeshJob& job) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only a leading "--" marks an option, so "-x" is taken as a file name.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      if (!job.splineFile.empty())
        return "mesh takes one spline file; \"" + a + "\" is a second one";
      job.splineFile = a;
      continue;
    }
    const MeshOption* option = nullptr;
    for (const MeshOption& o : MeshOptions())
      if (a == o.name) option = &o;
    if (!option) return "mesh: unknown option \"" + a + "\"";
    std::string value;
    if (option->value) {
      if (i + 1 >= args.size())
        return std::string(option->name) + " wants a value: " + option->value;
      // The next argument is consumed whatever it looks like, which lets "--plane -1" work.
      value = args[++i];
    }
    // Tested before `apply`, which would replace the first kind's `build` and vertex count. Giving
    // the same kind twice is refused too.
    if (option->meshKind && !job.kind.empty())
      return "mesh builds one kind of mesh; give one of the mesh options, not both " + job.kind +
             " and " + a;
    if (std::string error = option->apply(value, job); !error.empty()) return error;
    if (option->meshKind) job.kind = a;
  }
  if (job.splineFile.empty()) return "mesh wants a spline file";
  if (!job.build) {
    std::string kinds;
    for (const MeshOption& o : MeshOptions())
      if (o.meshKind) kinds += std::string(kinds.empty() ? "" : ", ") + o.name;
    return "mesh wants one of " + kinds;
  }
  // Has to wait until all arguments are read, since --deform may follow its settings.
  if (!job.deform.given.empty() && job.kind != "--deform")
    return job.deform.given + " shapes the copies of --deform; give --deform TEMPLATE.obj";
  if (job.objFile.empty()) return "mesh wants --obj OUT.obj";
  return {};
}

// The scene made here stays open on return, and main closes it through CloseAll.
int RunMeshCommand(const std::vector<std::string>& args) {
  MeshJob job;
  if (std::string error = ParseMeshArguments(args, job); !error.empty())
    return Fail(error + "\n\nusage:\n" + MeshUsage(), 2);
  // The spline object stands at the origin, unrotated, at unit scale, in a scene of its own.
  engine::Scene* scene = engine::SceneManager::CreateScene("glyphroll-spline mesh");
  engine::GameObject* spline = engine::GameObject::Create("Bendara", scene);
  auto* bendara = spline->AddComponent<Tarnwick::Bendara>();
  engine::FileError readError;
  if (!Tarnwick::BendaraFile::ReadBendaraFile(job.splineFile, bendara->BendaraData, &readError))
    return Fail(readError.ToString());
  double samples = 0;
  for (const auto& [key, branch] : bendara->BendaraData.DictBranches)
    samples += static_cast<double>(branch.Vertices.size());
  // With 1000 samples, "--tube 0.2,8" gives 9 * 1000 = 9000, or 18000 when two-sided. A kind that
  // leaves verticesPerSample at 0 estimates 0 and passes the limit.
  const double vertices = job.verticesPerSample * samples * (job.twoSided == Switch::On ? 2 : 1);
  if (vertices > kMostVertices) {
    char count[32];
    std::snprintf(count, sizeof count, "%.0f", vertices);
    return Fail(job.kind + " on " + job.splineFile + " (" +
                std::to_string(static_cast<long long>(samples)) + " samples) would make up to " +
                count + " vertices, more than the 20 million an export takes; use fewer " +
                (job.kind == "--tube" ? "segments" : "rings"));
  }
  std::string error;
  engine::Mesh* mesh = job.build(job, *spline, &error);
  // The plane, tube and extrude closures ignore the error pointer, so an empty message needs this
  // fallback.
  if (!mesh) return Fail(error.empty() ? job.kind + " built no mesh" : error);
  if (!Tarnwick::ObjFile::WriteObj(job.objFile, *mesh, &error)) return Fail(error);
  std::printf("%s: %d vertices, %zu triangles\n", job.objFile.c_str(), mesh->vertexCount(),
              mesh->triangles().size() / 3);
  return 0;
}

}  // namespace spline_tool
