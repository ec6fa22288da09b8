/*
 * Turns a spline into text and back, and moves one spline's branches into another. Saving gathers
 * branches and settings into a plain record, formats it and renames a finished temporary file into
 * place. Reading parses the whole text before the spline is touched, then rebuilds nodes through
 * BendaraAPI, repairs their connection lists, applies the settings and resamples. Several records
 * can stand for one node and share its data, so reading and merging both track the points already
 * handled.
 */
#include "splines/BendaraFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "splines/Bendara.h"
#include "splines/BendaraAPI.h"
#include "splines/SplineCreationClass.h"
#include "splines/detail/GraphHelpers.h"
#include "splines/detail/SplineFileText.h"

namespace Tarnwick {

using engine::Transform;
using engine::Vector3;

namespace {

bool Fail(std::string* error, std::string message) {
  if (error)
    *error = std::move(message);
  else
    engine::Log::Error("spline", message);
  return false;
}

Vector3 WorldOf(const engine::Ref<Transform>& t) { return t ? t->position() : Vector3::zero(); }

bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-3f; }

}  // namespace

std::string BendaraFile::BendaraText(const BendaraData& data) {
  detail::SplineFileContents c;
  for (auto [key, branch] : data.DictBranches) {
    detail::SplineFileBranch b;
    b.key = key;
    for (const NodePtr& n : branch.Nodes) {
      detail::SplineFileNode line;
      // World positions keep the text independent of the spline object's placement. Handles are
      // written in this record's own roles, so a flipped record lists them already swapped.
      line.position = WorldOf(n->Point);
      line.handle1 = WorldOf(n->Point1);
      line.handle2 = WorldOf(n->Point2);
      line.type = static_cast<int>(n->SharedNodeData->_Type);
      line.speed = n->SharedNodeData->Speed;
      line.normalAngle = n->NormalAngle;
      line.handlesFlipped = n->HandlesFlipped;
      line.connectedBranches = n->SharedNodeData->ConnectedBranches;
      b.nodes.push_back(std::move(line));
    }
    c.branches.push_back(std::move(b));
  }
  c.referenceAxis = static_cast<int>(data.SplineSettings.ReferenceAxis);
  c.smoothness = data.SplineSettings.Smoothness;
  c.interpolateRotation = data.SplineSettings.InterpolateRotation;
  return detail::WriteSplineFile(c);
}

bool BendaraFile::SaveBendaraFile(const std::string& path, const BendaraData& data,
                                  std::string* error) {
  const std::string text = BendaraText(data);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "spline file " + path + ": cannot be written");
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes buffered bytes out now, so that a full disk shows up in the check below and not after
    // the rename.
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return Fail(error, "spline file " + path + ": write failed");
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return Fail(error, "spline file " + path + ": cannot replace the file");
  }
  return true;
}

bool BendaraFile::ReadBendaraFile(const std::string& path, BendaraData& data,
                                  engine::FileError* error) {
  engine::FileError err(path, {}, {});
  std::string text;
  if (!engine::ReadTextFile(path, text, err)) return engine::ReportFileError(error, err, "spline");
  return ReadText(text, path, data, error);
}

bool BendaraFile::ReadBendaraText(std::string_view text, BendaraData& data,
                                  engine::FileError* error) {
  return ReadText(text, "spline text", data, error);
}

bool BendaraFile::ReadText(std::string_view text, const std::string& label, BendaraData& data,
                           engine::FileError* error) {
  detail::SplineFileContents file;
  engine::FileError err(label, {}, {});
  if (!detail::ParseSplineFile(text, file, err))
    return engine::ReportFileError(error, err, "spline");

  // The old branches go (no events); their nodes' scene objects stay under the spline object.
  data.DictBranches.Clear();
  for (const detail::SplineFileBranch& fb : file.branches) {
    Branch branch;
    for (const detail::SplineFileNode& line : fb.nodes) {
      // A node within 1e-5 of a node of an earlier branch is that node: junctions come back shared.
      NodePtr node = BendaraAPI::Node_Create(data, line.position, SpaceType::World);
      // Must be read before the list is overwritten below: a non-empty list is the sign that an
      // earlier line already set this node up.
      const bool known = !node->SharedNodeData->ConnectedBranches.empty();
      // Node_Set_Normal below writes into a record that an earlier branch may hold, so its angle
      // is kept for putting back.
      const float earlierAngle = node->NormalAngle;
      BendaraAPI::Node_Set_Position(data, node, line.position, SpaceType::World, false);
      BendaraAPI::Node_Set_Type(data, node, static_cast<NodeType>(line.type), false);
      BendaraAPI::Node_Set_Speed(data, node, line.speed, false);
      BendaraAPI::Node_Set_Normal(data, node, line.normalAngle, false);
      node->SharedNodeData->ConnectedBranches = line.connectedBranches;

      // A junction already placed by an earlier branch keeps its handles: this branch gets a
      // record with the handle roles its line describes (the same record, or one with the two
      // handle objects swapped), so the earlier branch keeps the shape, flag and roll it read.
      if (known) {
        const Vector3 h1 = WorldOf(node->Point1), h2 = WorldOf(node->Point2);
        if (Near(h1, line.handle1) && Near(h2, line.handle2)) {
          branch.Nodes.push_back(node);
          continue;
        }
        // Example: the earlier branch read handles A, B and this line says B, A. The new record
        // refers to the same two handle transforms in swapped order, so moving a handle still
        // affects both branches.
        if (Near(h1, line.handle2) && Near(h2, line.handle1)) {
          NodePtr record = Node::FromTransforms(*node);
          record->SharedNodeData = node->SharedNodeData;
          std::swap(record->Point1, record->Point2);
          record->HandlesFlipped = line.handlesFlipped;
          // The order matters: node holds this line's angle here, so it is copied before the
          // earlier one is restored.
          record->NormalAngle = node->NormalAngle;
          node->NormalAngle = earlierAngle;
          branch.Nodes.push_back(record);
          continue;
        }
      }
      if (line.handlesFlipped) {
        NodePtr record = Node::FromTransforms(*node);
        record->SharedNodeData = node->SharedNodeData;
        // The positions go in crosswise because the references are swapped next. For handles A, B,
        // Point1 is placed at B and Point2 at A; after the swap Point1 is at A and Point2 at B, as
        // the line says.
        BendaraAPI::Node_Handles_Set_Position(data, record, line.handle2, line.handle1,
                                              SpaceType::World, false);
        std::swap(record->Point1, record->Point2);
        record->HandlesFlipped = true;
        record->NormalAngle = node->NormalAngle;
        branch.Nodes.push_back(record);
      } else {
        node->HandlesFlipped = false;
        BendaraAPI::Node_Handles_Set_Position(data, node, line.handle1, line.handle2,
                                              SpaceType::World, false);
        branch.Nodes.push_back(node);
      }
    }
    // The dictionary was cleared, so no freed slot is reused and branches iterate in file order,
    // which a later save repeats.
    data.DictBranches.Add(fb.key, std::move(branch));
  }

  // Connection lists as the file gives them, minus keys of branches that do not hold the node
  // (a branch too short to be written, or two nodes merged by position), plus the branches that
  // do hold it. A file written from a consistent spline comes back unchanged.
  std::unordered_set<const Transform*> fixed;
  for (auto [key, branch] : data.DictBranches) {
    for (const NodePtr& n : branch.Nodes) {
      // Keyed by the transform because a flipped record is a separate Node over the same point;
      // the list is shared, so one pass per point is enough.
      if (!fixed.insert(n->Point.get()).second) continue;
      std::vector<int> keys;
      // Example: the file lists 3, 7, 7, 9 and branches 3, 5 and 7 hold the node. This loop keeps
      // 3 and 7 in file order, and the next one appends 5.
      for (int k : n->SharedNodeData->ConnectedBranches) {
        const Branch* b = data.DictBranches.Find(k);
        if (b && b->Holds(n) && !detail::Contains(keys, k)) keys.push_back(k);
      }
      for (auto [k, b] : data.DictBranches)
        if (b.Holds(n) && !detail::Contains(keys, k)) keys.push_back(k);
      n->SharedNodeData->ConnectedBranches = std::move(keys);
    }
  }

  data.SplineSettings.ReferenceAxis = static_cast<RefAxis>(file.referenceAxis);
  data.SplineSettings.Smoothness = file.smoothness;
  data.SplineSettings.InterpolateRotation = file.interpolateRotation;
  data.Selections._BranchKey = data.DictBranches.empty() ? 0 : data.DictBranches.FirstKey();
  data.Selections._NodeIndex = 0;
  SplineCreationClass::UpdateAllBranches(data);
  return true;
}

bool BendaraFile::MergeBendaraObjects(BendaraData& source, BendaraData& external,
                                      std::string* error) {
  Bendara* sourceOwner = source.Bendara.get();
  Bendara* externalOwner = external.Bendara.get();
  // Merging a spline into itself, or into another component on the same object, would end by
  // destroying the object that holds the result.
  if (&source == &external) return true;
  if (sourceOwner && externalOwner && sourceOwner->gameObject() == externalOwner->gameObject())
    return true;

  // Widened to 64 bits since the largest key plus one can pass the int range. Example: source keys
  // 0, 1, 4 give offset 5, so external keys 0 and 2 become 5 and 7.
  const long long offset =
      source.DictBranches.empty() ? 0 : static_cast<long long>(source.DictBranches.MaxKey()) + 1;
  // All keys are checked before the first branch moves, so a failure changes neither spline. A
  // negative key can collide: -1 with offset 5 lands on 4.
  for (int key : external.DictBranches.Keys()) {
    long long shifted = key + offset;
    if (shifted > INT32_MAX || source.DictBranches.ContainsKey(static_cast<int>(shifted)))
      return Fail(error, "spline merge: branch key " + std::to_string(key) +
                             " cannot be moved to " + std::to_string(shifted));
  }

  std::unordered_set<const Transform*> met;
  for (int key : external.DictBranches.Keys()) {
    std::unique_ptr<Branch> branch = external.DictBranches.Extract(key);
    for (const NodePtr& n : branch->Nodes) {
      // Nodes must leave the external object before it is destroyed at the end, or they would go
      // with it.
      if (n->Point && sourceOwner) n->Point->SetParent(sourceOwner->transform(), true);
      // A junction appears in several branches but has one list. Without this test and offset 5,
      // its key 2 would become 7 at the first meeting and 12 at the second.
      if (met.insert(n->Point.get()).second)
        for (int& k : n->SharedNodeData->ConnectedBranches) k = static_cast<int>(k + offset);
    }
    source.DictBranches.Add(static_cast<int>(key + offset), std::move(branch));
  }
  source.Selections._BranchKey = source.DictBranches.empty() ? 0 : source.DictBranches.FirstKey();
  source.Selections._NodeIndex = 0;
  SplineCreationClass::UpdateAllBranches(source);
  if (externalOwner) engine::Object::Destroy(externalOwner->gameObject());
  return true;
}

}  // namespace Tarnwick
