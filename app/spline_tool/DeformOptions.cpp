/*
 * Builds a mesh of template copies laid along the branches of a spline and supplies the command
 * line options that steer it. Parsing comes first: each option handler checks its text and writes
 * into the job, returning an empty string on success or the message to show. The --deform handler
 * also stores BuildDeformed in job.build, which is how the job comes to use this builder.
 * BuildDeformed then reads the finished settings, drives the deformed-mesh API with one template
 * per branch and merges the results.
 */
#include "DeformOptions.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "MeshCommand.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "spline_meshes/DeformedMesh.h"
#include "spline_meshes/ObjFile.h"
#include "spline_meshes/SMDAPI.h"
#include "splines/Bendara.h"

namespace spline_tool {

namespace {

using Tarnwick::SMDAPI;

// Accepts text that is one finite number from start to end. from_chars also parses "inf" and
// "nan", which isfinite rejects, and "1.5x" fails as `ptr` stops before the end. `out` may already
// be overwritten when this returns false, so callers report the error and do not use the value.
bool ReadNumber(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ReadVector(const std::string& text, engine::Vector3& out) {
  std::stringstream in(text);
  std::string part;
  float v[3];
  int n = 0;
  while (std::getline(in, part, ',')) {
    // The n == 3 test comes first, so a fourth component is refused before it could be written
    // past v[2].
    if (n == 3 || !ReadNumber(part, v[n])) return false;
    ++n;
  }
  // getline yields no item after a final comma, so "1,2,3," would count as three parts; the last
  // character is checked for that. Empty text gives n = 0, and the short circuit then skips
  // back(), which needs a non-empty string.
  if (n != 3 || text.back() == ',') return false;
  out = {v[0], v[1], v[2]};
  return true;
}

// A deform-only option: remembers that it was given, then applies `read`.
template <class Read>
MeshOption Setting(const char* name, const char* value, const char* help, Read read) {
  // The handler captures `name` as a pointer, so callers must pass text that outlives the table,
  // as the string literals here do.
  return {name, value, help, false, [name, read](const std::string& text, MeshJob& job) {
            // The name is recorded even if `read` then refuses the value; later options do not
            // replace it.
            if (job.deform.given.empty()) job.deform.given = name;
            return read(text, job.deform);
          }};
}

// Returns the merged mesh, or null with the reason in `error` when the template cannot be read or
// the spline has nothing to carry the meshes. The mesh belongs to a component on a new object in
// the spline's scene, so the caller must not delete it.
engine::Mesh* BuildDeformed(const MeshJob& job, engine::GameObject& spline, std::string* error) {
  const DeformSettings& s = job.deform;
  auto templateMesh = std::make_shared<engine::Mesh>("template");
  if (!Tarnwick::ObjFile::ReadObj(s.templateFile, *templateMesh, error)) return nullptr;
  engine::Scene* scene = spline.scene();
  engine::GameObject* templateObject = engine::GameObject::Create("template", scene);
  auto* filter = templateObject->AddComponent<engine::MeshFilter>();
  filter->SetOwnedMesh(std::make_unique<engine::Mesh>(*templateMesh));
  templateObject->AddComponent<engine::MeshRenderer>();

  Tarnwick::BendaraData& data = spline.GetComponent<Tarnwick::Bendara>()->BendaraData;
  Tarnwick::DeformedMesh* dm = SMDAPI::Add_DeformMesh(data);
  if (!dm) {
    if (error) *error = "--deform: the spline has no object to carry the meshes";
    return nullptr;
  }
  SMDAPI::Set_Processing(*dm, s.processing);
  // Each branch key gets its own template with the same settings, so automatic tiling can work out
  // the number of copies branch by branch.
  for (int key : data.DictBranches.Keys()) {
    Tarnwick::TemplateMeshPtr t = SMDAPI::Create_TemplateMesh(*dm, templateObject);
    SMDAPI::Set_DeformationType(*t, s.alignment ? Tarnwick::DeformationType::Alignement
                                                : Tarnwick::DeformationType::Deformation);
    SMDAPI::Set_Spacing(*t, s.spacing);
    SMDAPI::Set_Placement(*t, s.placement);
    SMDAPI::Set_Rotation(*t, s.rotation);
    SMDAPI::Set_Offset(*t, s.offset);
    SMDAPI::Set_MirrorAxis(*t, s.mirror);
    SMDAPI::Set_MeshTrim(*t, s.trim);
    // -1 stands for "auto"; a typed 0 is a real count and goes to Set_Tiling.
    if (s.tiling < 0)
      SMDAPI::AutoTile(*t, data.DictBranches.at(key));
    else
      SMDAPI::Set_Tiling(*t, s.tiling);
    SMDAPI::Set_TemplateMesh_BranchKey(*dm, t, key);
  }
  // Runs once after the loop, when each key has its template; the output meshes gathered below are
  // read after this.
  SMDAPI::Update_Branches(*dm, true);

  // Every branch's mesh in one, in the spline object's space (the origin here).
  std::vector<engine::CombineInstance> parts;
  // Branches without an output mesh are skipped; if none has one, the merge gets an empty list and
  // the result is still not null. The parts hold plain pointers to meshes owned elsewhere, so
  // those must stay alive until the merge is done.
  for (auto& [key, entry] : dm->DMBranches)
    if (entry.FinalOutputMesh) parts.push_back({entry.FinalOutputMesh.get(), 0, {}});
  auto combined = std::make_unique<engine::Mesh>("deformed");
  combined->CombineMeshes(parts, true, false);
  engine::GameObject* out = engine::GameObject::Create("DeformedMeshes", scene);
  return out->AddComponent<engine::MeshFilter>()->SetOwnedMesh(std::move(combined));
}

}  // namespace

void AppendDeformOptions(std::vector<MeshOption>& options) {
  // Does not go through Setting, so --deform itself is not recorded in `given`.
  options.push_back({"--deform", "TEMPLATE.obj",
                     "copies of the template mesh bent along every branch (the settings\n"
                     "below shape them)",
                     true, [](const std::string& value, MeshJob& job) {
                       if (value.empty()) return std::string("--deform wants an OBJ file");
                       job.deform.templateFile = value;
                       job.build = BuildDeformed;
                       return std::string();
                     }});
  options.push_back(Setting("--spacing", "S", "  distance between copies (default 1)",
                            [](const std::string& v, DeformSettings& s) {
                              if (!ReadNumber(v, s.spacing) || s.spacing <= 0)
                                return "--spacing wants a distance above 0, got \"" + v + "\"";
                              // The handlers return std::string() and not "", because a lambda
                              // with several returns must deduce one type, and the error texts are
                              // std::string.
                              return std::string();
                            }));
  options.push_back(
      Setting("--tiling", "N|auto", "  copies per branch, or as many as fit (default auto)",
              [](const std::string& v, DeformSettings& s) {
                if (v == "auto") {
                  s.tiling = -1;
                  return std::string();
                }
                const char* end = v.data() + v.size();
                auto [ptr, ec] = std::from_chars(v.data(), end, s.tiling);
                // A typed "-1" is refused here, so automatic tiling can be chosen by the word
                // "auto" alone. "2.5" fails too, as the integer parse stops at the dot.
                if (ec != std::errc() || ptr != end || s.tiling < 0)
                  return "--tiling wants a count of 0 or more or \"auto\", got \"" + v + "\"";
                return std::string();
              }));
  options.push_back(Setting("--placement", "P", "  distance of the first copy from the start",
                            [](const std::string& v, DeformSettings& s) {
                              if (!ReadNumber(v, s.placement))
                                return "--placement wants a distance, got \"" + v + "\"";
                              return std::string();
                            }));
  options.push_back(Setting("--rotation", "X,Y,Z", "  turn of each copy, Euler degrees",
                            [](const std::string& v, DeformSettings& s) {
                              if (!ReadVector(v, s.rotation))
                                return "--rotation wants X,Y,Z in degrees, got \"" + v + "\"";
                              return std::string();
                            }));
  options.push_back(Setting("--offset", "X,Y,Z", "  shift of each copy along its own axes",
                            [](const std::string& v, DeformSettings& s) {
                              if (!ReadVector(v, s.offset))
                                return "--offset wants X,Y,Z, got \"" + v + "\"";
                              return std::string();
                            }));
  options.push_back(Setting("--mirror", "X|Y|Z", "  add each copy's mirror image across that axis",
                            [](const std::string& v, DeformSettings& s) {
                              // The letters must be upper case. A repeated --mirror replaces the
                              // axis and does not add a second one.
                              if (v == "X")
                                s.mirror = Tarnwick::MirrorAxes::X;
                              else if (v == "Y")
                                s.mirror = Tarnwick::MirrorAxes::Y;
                              else if (v == "Z")
                                s.mirror = Tarnwick::MirrorAxes::Z;
                              else
                                return "--mirror wants X, Y or Z, got \"" + v + "\"";
                              return std::string();
                            }));
  options.push_back(Setting("--trim", "none|left|right|both",
                            "  flatten what lies beyond the branch ends onto them (default both)",
                            [](const std::string& v, DeformSettings& s) {
                              if (v == "none")
                                s.trim = Tarnwick::MeshTrim::None;
                              else if (v == "left")
                                s.trim = Tarnwick::MeshTrim::Left;
                              else if (v == "right")
                                s.trim = Tarnwick::MeshTrim::Right;
                              else if (v == "both")
                                s.trim = Tarnwick::MeshTrim::Both;
                              else
                                return "--trim wants none, left, right or both, got \"" + v + "\"";
                              return std::string();
                            }));
  // This row has no value name, and its handler ignores the text it is passed: giving the option
  // is enough to set the flag.
  options.push_back(Setting("--alignment", nullptr, "  place rigid copies instead of bending them",
                            [](const std::string&, DeformSettings& s) {
                              s.alignment = true;
                              return std::string();
                            }));
  options.push_back(
      Setting("--processing", "single|multi|gpu",
              "  bend on this thread, on worker threads or on the GPU (default single)",
              [](const std::string& v, DeformSettings& s) {
                if (v == "single")
                  s.processing = Tarnwick::Processing::CPUSingleThreaded;
                else if (v == "multi")
                  s.processing = Tarnwick::Processing::CPUMultiThreaded;
                else if (v == "gpu")
                  s.processing = Tarnwick::Processing::GPU;
                else
                  return "--processing wants single, multi or gpu, got \"" + v + "\"";
                return std::string();
              }));
}

}  // namespace spline_tool
