/*
 * Turns JSON into live objects and live objects back into JSON, for scenes, templates and copies.
 * Reading goes through ReadStructure, which checks the object list, and LoadObjects, which builds
 * the objects in passes and destroys them again on an error. Writing collects the objects, gives
 * each one an id and only then writes them, since a reference can point forward. Clone joins the
 * two halves: it writes a subtree to JSON in memory and loads it back. The section handlers, the
 * remembered file ids and the last instantiate error are shared state that outlives a call.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_set>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/scene/detail/ObjectLoader.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Registered sections and remembered file ids

struct SceneFileAccess {
  // A vector rather than a map, so sections are staged, committed and saved in the order they were
  // registered. The static local is built on first use, whenever the first registration comes.
  static std::vector<std::pair<std::string, SceneFile::Section>>& Sections() {
    static std::vector<std::pair<std::string, SceneFile::Section>> sections;
    return sections;
  }
};

namespace {
auto& Sections() { return SceneFileAccess::Sections(); }

// Instance id -> the id its object had in the scene file it came from, so saving a loaded scene
// keeps the ids (and the diff of a hand-edited file small).
std::unordered_map<int, int>& FileIds() {
  static std::unordered_map<int, int> ids;
  return ids;
}
// Size at which RememberFileId next drops dead objects. After a sweep it becomes twice the
// survivors but at least 4096: 3000 survivors give 6000, 1000 give 4096. Doubling keeps a large
// live scene from being swept on every insertion.
size_t g_fileIdSweepAt = 4096;
void RememberFileId(int instanceId, int fileId) {
  auto& ids = FileIds();
  if (ids.size() >= g_fileIdSweepAt) {
    for (auto it = ids.begin(); it != ids.end();)
      it = Object::IsAlive(it->first) ? std::next(it) : ids.erase(it);
    g_fileIdSweepAt = std::max<size_t>(4096, ids.size() * 2);
  }
  ids[instanceId] = fileId;
}

std::string g_instantiateError;
}  // namespace

// Registering a name again replaces the handler in place, so the section keeps its position in the
// order. The two reserved keys throw because the loader reads them itself.
void SceneFile::AddSection(const std::string& name, Section section) {
  if (name == "name" || name == "objects")
    throw std::logic_error("SceneFile: \"" + name + "\" is not a section name");
  for (auto& [n, s] : Sections())
    if (n == name) {
      s = std::move(section);
      return;
    }
  Sections().emplace_back(name, std::move(section));
}

void SceneFile::RegisterSection(const std::string& name, SectionLoad load, SectionSave save) {
  Section s;
  // Here the load handler runs while sections are being staged. The empty function returned tells
  // LoadObjects that there is nothing to commit later, unlike the record overload in the header,
  // which stages a copy and applies it at the end.
  s.stage = [load](const Json* value, LoadContext& ctx) -> std::function<void()> {
    std::string err = load ? load(value) : std::string();
    if (!err.empty()) ctx.Fail(err);
    return {};
  };
  s.save = [save](SaveContext&) { return save ? save() : Json(); };
  AddSection(name, std::move(s));
}

void SceneFile::Install() {
  SceneManager::SetLoader([](const std::string& path, Scene& scene, FileError& error) {
    return Load(path, scene, &error);
  });
  ComponentRegistry::RegisterMethod<GameObject>("SetActive", &GameObject::SetActive);
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace detail {

namespace {
// ReadStructure rejects an object key that is not in this list, so a new key must be added here as
// well as read below.
const char* const kObjectKeys[] = {"id",    "name", "active",    "parent",
                                   "layer", "tag",  "transform", "components"};

// Leaves `value` alone when the key is absent, which is how the defaults in ObjectEntry come to
// apply. The path is set before reading so that an error can name the key.
template <class T> void ReadKey(const Json& o, const char* key, T& value, LoadContext& ctx) {
  auto it = o.find(key);
  if (it == o.end()) return;
  ctx.path = {key};
  JsonReader::Read(*it, value, ctx);
  ctx.path.clear();
}
}  // namespace

// Checks the shape of the whole file before LoadObjects creates anything. The entries keep
// pointers into `file`, so it must outlive the returned structure. The code relies on ctx.Fail and
// ctx.Expected throwing: what follows them uses the value just checked.
FileStructure ReadStructure(const Json& file, LoadContext& ctx, bool singleRoot,
                            bool allowSections) {
  FileStructure st;
  if (!file.is_object()) ctx.Expected("a JSON object {\"objects\": [...]}", file);
  for (auto it = file.begin(); it != file.end(); ++it) {
    const std::string& k = it.key();
    if (k == "name") {
      if (!it->is_string()) ctx.Fail("\"name\" must be a string, got " + DescribeJson(*it));
    } else if (k == "objects") {
      if (!it->is_array()) ctx.Fail("\"objects\" must be a list, got " + DescribeJson(*it));
    } else if (!allowSections) {
      ctx.Fail("unknown key \"" + k + "\" (a template file has only \"name\" and \"objects\")");
    }
  }
  auto objects = file.find("objects");
  if (objects == file.end()) return st;
  const size_t n = objects->size();
  st.objects.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Json& o = (*objects)[i];
    // The context says where an error happened. Clearing the id, name and component here keeps a
    // message about this entry from showing those of the one before.
    ctx.objectIndex = static_cast<int>(i);
    ctx.objectId = 0;
    ctx.objectName.clear();
    ctx.component.clear();
    if (!o.is_object()) ctx.Expected("an object entry {\"id\": ...}", o);
    ObjectEntry e;
    e.json = &o;
    // Read ahead of the id so that a complaint about a bad id can already name the object.
    ReadKey(o, "name", e.name, ctx);
    ctx.objectName = e.name;
    auto id = o.find("id");
    // The range is tested as long long before narrowing to int: 3000000000 is above INT_MAX and is
    // refused instead of wrapping. Zero is refused because a parent of 0 marks a root.
    if (id == o.end() || !id->is_number_integer() || id->get<long long>() <= 0 ||
        id->get<long long>() > INT_MAX)
      ctx.Fail("needs a positive integer \"id\"" +
               (id == o.end() ? std::string() : ", got " + DescribeJson(*id)));
    e.id = id->get<int>();
    ctx.objectId = e.id;
    if (auto dup = st.byId.find(e.id); dup != st.byId.end())
      ctx.Fail("duplicate id " + std::to_string(e.id) + " (also object #" +
               std::to_string(dup->second) + " \"" + st.objects[dup->second].name + "\")");
    for (auto it = o.begin(); it != o.end(); ++it)
      if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                       [&](const char* k) { return it.key() == k; }) == std::end(kObjectKeys)) {
        ctx.path = {it.key()};
        ctx.Fail("unknown key");
      }
    ReadKey(o, "active", e.active, ctx);
    ReadKey(o, "layer", e.layer, ctx);
    ReadKey(o, "tag", e.tag, ctx);
    // A null parent counts the same as a missing one: the object stays a root.
    if (auto p = o.find("parent"); p != o.end() && !p->is_null()) {
      ctx.path = {"parent"};
      if (!p->is_number_integer() || p->get<long long>() <= 0 || p->get<long long>() > INT_MAX)
        ctx.Fail("expected the id of the parent object, got " + DescribeJson(*p));
      ctx.path.clear();
      e.parent = p->get<int>();
    }
    if (auto t = o.find("transform"); t != o.end()) {
      ctx.path = {"transform"};
      if (!t->is_object()) ctx.Expected("an object {\"position\", \"rotation\", \"scale\"}", *t);
      for (auto it = t->begin(); it != t->end(); ++it)
        if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale") {
          ctx.path.push_back(it.key());
          ctx.Fail("unknown key");
        }
      ctx.path.clear();
      // Only the keys are checked here. The values are read in LoadObjects, once there is a
      // Transform to supply those left out.
      e.transform = &*t;
    }
    if (auto cs = o.find("components"); cs != o.end()) {
      ctx.path = {"components"};
      if (!cs->is_array()) ctx.Expected("a list of components", *cs);
      ctx.path.clear();
      for (size_t k = 0; k < cs->size(); ++k) {
        const Json& c = (*cs)[k];
        // Until the type name is known, messages name the component by its place in the list, such
        // as "#2" for the third.
        ctx.component = "#" + std::to_string(k);
        if (!c.is_object()) ctx.Expected("a component {\"type\": ...}", c);
        auto type = c.find("type");
        if (type == c.end() || !type->is_string())
          ctx.Fail("needs a \"type\"" +
                   (type == c.end() ? std::string() : ", got " + DescribeJson(*type)));
        const std::string& name = type->get_ref<const std::string&>();
        ctx.component = name;
        if (name == "Transform") ctx.Fail("the transform is given by the object's \"transform\"");
        // Looking the type up now lets LoadObjects use the result of Find and call create without
        // checking again.
        const ComponentType* ct = ComponentRegistry::Find(name);
        if (!ct) ctx.Fail("unknown component type \"" + name + "\"");
        if (!ct->create) ctx.Fail("this component type cannot be created from a file");
      }
      ctx.component.clear();
      e.components = &*cs;
    }
    // Equals the entry's index in st.objects, because each earlier entry was either pushed or
    // ended the load by throwing. The parent indices, the roots and the array of created objects
    // in LoadObjects all use this same index.
    st.byId[e.id] = i;
    st.objects.push_back(std::move(e));
  }
  // Parents exist and form no cycle.
  for (size_t i = 0; i < n; ++i) {
    // Needs a pass of its own, since a child may stand before its parent in the file.
    ObjectEntry& e = st.objects[i];
    ctx.objectIndex = static_cast<int>(i);
    ctx.objectId = e.id;
    ctx.objectName = e.name;
    if (e.parent == 0) {
      st.roots.push_back(i);
      continue;
    }
    auto p = st.byId.find(e.parent);
    if (p == st.byId.end())
      ctx.Fail("parent " + std::to_string(e.parent) + " does not exist in this file");
    e.parentIndex = static_cast<long>(p->second);
  }
  for (size_t i = 0; i < n; ++i) {
    // Walks up from each object and keeps the ids for the message. If 1 has parent 2 and 2 has
    // parent 1, the chain grows to 1, 2, 1 and the error reads "1 -> 2 -> 1".
    std::vector<int> chain{st.objects[i].id};
    for (long j = st.objects[i].parentIndex; j >= 0;
         j = st.objects[static_cast<size_t>(j)].parentIndex) {
      chain.push_back(st.objects[static_cast<size_t>(j)].id);
      // The first test catches a loop through the starting object. A start that merely leads into
      // a loop never meets itself again, so the length limit ends that walk.
      if (static_cast<size_t>(j) == i || chain.size() > n + 1) {
        ctx.objectIndex = static_cast<int>(i);
        ctx.objectId = st.objects[i].id;
        ctx.objectName = st.objects[i].name;
        std::string s;
        for (int id : chain) s += (s.empty() ? "" : " -> ") + std::to_string(id);
        ctx.Fail("parent cycle " + s);
      }
    }
  }
  // From here on errors concern the whole file, so they must not name the last object visited.
  ctx.objectIndex = -1;
  ctx.objectId = 0;
  ctx.objectName.clear();
  if (singleRoot && st.roots.size() != 1)
    ctx.Fail("a template needs exactly one root object, found " + std::to_string(st.roots.size()));
  return st;
}

// Works in passes over all objects, because each pass needs the one before it complete: create,
// parent, place, deactivate, add components, stage sections, then resolve and commit. Exceptions
// from any pass end up in the handlers below and come back in the outcome.
LoadOutcome LoadObjects(const Json& file, const LoadRequest& req) {
  LoadOutcome out;
  out.kind = req.kind;
  LoadContext ctx;
  ctx.file = req.label;
  ctx.kind = req.kind;
  ctx.copy = req.copy;
  ctx.liveAssets = req.liveAssets;
  // Instance ids rather than pointers, so that the cleanup can tell which objects still exist.
  std::vector<int> created;
  FileError err(req.label, {}, {});
  {
    // Nothing is woken before every reference is resolved; on failure nothing is woken at all.
    LifecycleBatch batch;
    try {
      FileStructure st = ReadStructure(file, ctx, req.singleRoot, req.sections);
      // The scene is the requested one, else that of the parent, else the active one, else a new
      // one, so there is always somewhere to create objects.
      Scene* scene = req.scene;
      if (!scene && req.parent) scene = req.parent->gameObject()->scene();
      if (!scene) scene = SceneManager::GetActiveScene();
      if (!scene) scene = SceneManager::CreateScene("Untitled");
      const size_t n = st.objects.size();
      std::vector<GameObject*> gos(n);
      // Every object exists and is listed in ctx.objects before any component is read, so a field
      // can refer to an object that comes later in the file.
      for (size_t i = 0; i < n; ++i) {
        const ObjectEntry& e = st.objects[i];
        GameObject* go = GameObject::Create(e.name, scene);
        created.push_back(go->GetInstanceID());
        go->layer = e.layer;
        go->tag = e.tag;
        gos[i] = go;
        ctx.objects[e.id] = go;
        if (req.rememberIds) RememberFileId(go->GetInstanceID(), e.id);
      }
      for (size_t i = 0; i < n; ++i)
        if (st.objects[i].parentIndex >= 0)
          gos[i]->transform()->SetParent(
              gos[static_cast<size_t>(st.objects[i].parentIndex)]->transform(), false);
      for (size_t i = 0; i < n; ++i) {
        const ObjectEntry& e = st.objects[i];
        if (!e.transform) continue;
        ctx.objectIndex = static_cast<int>(i);
        ctx.objectId = e.id;
        ctx.objectName = e.name;
        Transform* t = gos[i]->transform();
        // Starts from the transform's current values, so a key missing from the file leaves that
        // part unchanged.
        Vector3 position = t->localPosition(), scale = t->localScale();
        Quaternion rotation = t->localRotation();
        auto read = [&](const char* key, auto& value) {
          if (auto it = e.transform->find(key); it != e.transform->end()) {
            ctx.path = {"transform", key};
            JsonReader::Read(*it, value, ctx);
          }
        };
        read("position", position);
        read("rotation", rotation);
        read("scale", scale);
        ctx.path.clear();
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
        t->SetLocalScale(scale);
      }
      // Comes after the file's own transforms, so a requested position or rotation replaces the
      // one the root had in the file. The scale is not overridden.
      for (size_t r : st.roots) {
        Transform* t = gos[r]->transform();
        if (req.parent) t->SetParent(req.parent, false);
        if (req.position) t->SetPosition(*req.position);
        if (req.rotation) t->SetRotation(*req.rotation);
      }
      // Done before components are added, so each one joins an object whose own active flag is
      // already final.
      for (size_t i = 0; i < n; ++i)
        if (!st.objects[i].active) gos[i]->SetActive(false);
      for (size_t i = 0; i < n; ++i) {
        const ObjectEntry& e = st.objects[i];
        if (!e.components) continue;
        ctx.objectIndex = static_cast<int>(i);
        ctx.objectId = e.id;
        ctx.objectName = e.name;
        for (const Json& cj : *e.components) {
          const std::string& typeName = cj["type"].get_ref<const std::string&>();
          const ComponentType* type = ComponentRegistry::Find(typeName);
          ctx.component = typeName;
          Component* c = gos[i]->AddComponent(type->create());
          ctx.ownerId = c->GetInstanceID();
          // The key is accepted on a Behaviour only. On another component even "enabled": true is
          // an error.
          if (auto en = cj.find("enabled"); en != cj.end()) {
            auto* b = dynamic_cast<Behaviour*>(c);
            ctx.path = {"enabled"};
            if (!b) ctx.Fail("this component cannot be disabled");
            bool enabled = true;
            JsonReader::Read(*en, enabled, ctx);
            ctx.path.clear();
            b->SetEnabled(enabled);
          }
          type->read(*c, cj, ctx);
        }
        ctx.component.clear();
        ctx.ownerId = 0;
      }
      ctx.objectIndex = -1;
      ctx.objectId = 0;
      ctx.objectName.clear();
      std::vector<std::function<void()>> commits;
      if (req.sections) {
        // Goes over the handlers and not the file's keys, so a handler whose section is absent is
        // still called, with null, and can reset its settings.
        for (auto& [name, section] : Sections()) {
          ctx.section = name;
          auto it = file.find(name);
          if (auto commit = section.stage(it == file.end() ? nullptr : &*it, ctx))
            commits.push_back(std::move(commit));
        }
        ctx.section.clear();
        for (auto it = file.begin(); it != file.end(); ++it) {
          if (it.key() == "name" || it.key() == "objects") continue;
          bool known = std::any_of(Sections().begin(), Sections().end(),
                                   [&](auto& s) { return s.first == it.key(); });
          // An unknown section draws a warning and not an error, so a scene can still be loaded
          // when nothing handles one of its sections.
          if (!known)
            Log::Warning(req.kind,
                         req.label + ": section \"" + it.key() + "\" has no handler; ignored");
        }
      }
      // The order matters: hooks may follow references, so the fixups run first. Commits come
      // last, so an exception from a fixup or a hook leaves the staged sections unapplied.
      for (auto& fix : ctx.fixups) fix();
      for (auto& hook : ctx.hooks) hook();
      for (auto& commit : commits) commit();
      for (size_t r : st.roots) out.roots.push_back(gos[r]);
    } catch (const LoadError& e) {
      err.place = e.place();
      err.message = e.message();
    } catch (const std::exception& e) {  // the JSON library's type errors among them
      // A general exception carries no place, so the context's current position stands in for it.
      err.place = ctx.Where();
      err.message = e.what();
    }
    if (err.failed()) {
      // Runs while the batch is still open, so the objects are gone before anything could wake.
      // Newest first; an object that no longer exists, for instance because it went with another,
      // is not found by its id and is skipped.
      for (auto it = created.rbegin(); it != created.rend(); ++it)
        if (Object* o = Object::FindByInstanceId(*it)) Object::DestroyImmediate(o);
      out.roots.clear();
      out.error = std::move(err);
    }
  }
  return out;
}

}  // namespace detail

bool SceneFile::LoadJson(const Json& file, Scene& scene, const std::string& label,
                         FileError* error) {
  detail::LoadRequest req;
  req.label = label;
  req.scene = &scene;
  req.rememberIds = true;
  detail::LoadOutcome out = detail::LoadObjects(file, req);
  return !out.error.failed() || ReportFileError(error, std::move(out.error), "scene");
}

bool SceneFile::Load(const std::string& path, Scene& scene, FileError* error) {
  FileError err;
  Json file = ReadJsonFile(AssetPaths::Resolve(path), err, path);
  // A discarded value is the sign that reading failed, and `err` then holds the reason.
  if (file.is_discarded()) return ReportFileError(error, std::move(err), "scene");
  return LoadJson(file, scene, path, error);
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {
// Lists a parent before its children. A dead object is left out together with everything below it.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
  if (!Object::IsAlive(go)) return;
  out.push_back(go);
  for (Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}

// Remembered ids are handed out first; if two objects remember the same one, as after loading a
// file twice, the first in order keeps it. The others count up from the highest id in use: with 3
// and 10 kept, new objects get 11 and 12.
void AssignIds(const std::vector<GameObject*>& objects, SaveContext& ctx, bool keepFileIds) {
  std::unordered_set<int> used;
  if (keepFileIds)
    for (GameObject* go : objects)
      if (auto it = FileIds().find(go->GetInstanceID());
          it != FileIds().end() && used.insert(it->second).second)
        ctx.ids[go] = it->second;
  int next = 0;
  for (int id : used) next = std::max(next, id);
  for (GameObject* go : objects)
    if (!ctx.ids.count(go)) ctx.ids[go] = ++next;
}

// Writes only what differs from the defaults the loader assumes, so the two sets of defaults must
// stay in step. It needs the id of every object in ctx.ids beforehand.
Json ObjectToJson(GameObject* go, SaveContext& ctx) {
  Json o = Json::object();
  int id = ctx.ids.at(go);
  o["id"] = id;
  o["name"] = go->name;
  if (!go->activeSelf()) o["active"] = false;
  Transform* t = go->transform();
  // A parent outside the written set is left out, which makes the top of a subtree a root in its
  // file.
  if (Transform* p = t->parent(); p && ctx.ids.count(p->gameObject()))
    o["parent"] = ctx.ids.at(p->gameObject());
  if (go->layer != 0) o["layer"] = go->layer;
  if (go->tag != "Untagged") o["tag"] = go->tag;
  ctx.objectId = id;
  ctx.objectName = go->name;
  Json tj = Json::object();
  Vector3 position = t->localPosition(), scale = t->localScale();
  Quaternion rotation = t->localRotation();
  if (!position.ExactlyEquals(Vector3::zero())) tj["position"] = JsonWriter::Write(position, ctx);
  // For a unit quaternion, x, y and z all zero means no rotation whether w is 1 or -1, so w is not
  // compared.
  if (!(rotation.x == 0 && rotation.y == 0 && rotation.z == 0))
    tj["rotation"] = JsonWriter::Write(rotation, ctx);
  if (!scale.ExactlyEquals(Vector3::one())) tj["scale"] = JsonWriter::Write(scale, ctx);
  if (!tj.empty()) o["transform"] = std::move(tj);
  Json components = Json::array();
  for (auto& owned : go->components()) {
    Component* c = owned.get();
    // The transform is in the component list too, but it has been written under its own key, and
    // the loader refuses it as a component.
    if (c == t || !Object::IsAlive(c)) continue;
    const ComponentType* type = ComponentRegistry::TypeOf(*c);
    if (!type) {
      ctx.Warn(std::string("a component of an unregistered type (") + typeid(*c).name() +
               ") is not saved");
      continue;
    }
    Json cj = Json::object();
    cj["type"] = type->name;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) cj["enabled"] = false;
    ctx.component = type->name;
    ctx.ownerId = c->GetInstanceID();
    type->write(*c, cj, ctx);
    components.push_back(std::move(cj));
  }
  ctx.component.clear();
  ctx.ownerId = 0;
  if (!components.empty()) o["components"] = std::move(components);
  ctx.objectId = 0;
  ctx.objectName.clear();
  return o;
}

Json ObjectsToJson(const std::vector<GameObject*>& objects, SaveContext& ctx) {
  Json list = Json::array();
  for (GameObject* go : objects) list.push_back(ObjectToJson(go, ctx));
  return list;
}

// File ids are not kept here: numbering starts at 1 with the root, so a root with two children
// gets 1, 2 and 3.
Json SubtreeJson(GameObject* root, SaveContext& ctx) {
  std::vector<GameObject*> objects;
  Collect(root, objects);
  AssignIds(objects, ctx, false);
  Json file = Json::object();
  file["name"] = root->name;
  file["objects"] = ObjectsToJson(objects, ctx);
  return file;
}
}  // namespace

Json SceneFile::ToJson(const Scene& scene) {
  SaveContext ctx;
  ctx.file = scene.path().empty() ? scene.name() : scene.path();
  std::vector<GameObject*> objects;
  for (GameObject* root : scene.GetRootGameObjects()) Collect(root, objects);
  // Must come before the sections as well as the objects, since a section record may hold
  // references to objects.
  AssignIds(objects, ctx, true);
  Json file = Json::object();
  file["name"] = scene.name();
  for (auto& [name, section] : Sections()) {
    Json value = section.save ? section.save(ctx) : Json();
    if (!value.is_null()) file[name] = std::move(value);
  }
  file["objects"] = ObjectsToJson(objects, ctx);
  return file;
}

Json SceneFile::ToJson(GameObject* root) {
  // A dead root gives an empty object list, which a load that demands a single root then refuses.
  if (!Object::IsAlive(root)) return Json{{"name", ""}, {"objects", Json::array()}};
  SaveContext ctx;
  ctx.file = "template \"" + root->name + "\"";
  return SubtreeJson(root, ctx);
}

std::string SceneFile::Save(const Scene& scene, const std::string& path) {
  std::string err = WriteJsonFile(AssetPaths::Resolve(path), ToJson(scene));
  return err.empty() ? err : "scene: " + path + ": " + err;
}

std::string SceneFile::Save(GameObject* root, const std::string& path) {
  std::string err = WriteJsonFile(AssetPaths::Resolve(path), ToJson(root));
  return err.empty() ? err : "prefab: " + path + ": " + err;
}

// ---------------------------------------------------------------------------------------------
// Instantiate

namespace {
// Instantiate calls end here, whether they worked or not, so the stored error always belongs to
// the latest one and a success clears it.
GameObject* Finish(detail::LoadOutcome out) {
  g_instantiateError = out.error.failed() ? out.kind + ": " + out.error.ToString() : std::string();
  if (!g_instantiateError.empty()) {
    Log::Error(out.kind, out.error.ToString());
    return nullptr;
  }
  return out.roots.empty() ? nullptr : out.roots.front();
}

GameObject* Fail(const std::string& message) {
  detail::LoadOutcome out;
  out.kind = "Instantiate";
  out.error.message = message;
  return Finish(out);
}

GameObject* FromTemplate(const Prefab& prefab, Transform* parent, std::optional<Vector3> position,
                         std::optional<Quaternion> rotation);

// Copies by writing the subtree to JSON and loading that at once. Without a parent the copy goes
// to the active scene, which need not be the original's.
GameObject* Clone(GameObject* original, Transform* parent, std::optional<Vector3> position,
                  std::optional<Quaternion> rotation) {
  if (!Object::IsAlive(original)) return Fail("Instantiate: the original object does not exist");
  if (parent && !Object::IsAlive(parent)) return Fail("Instantiate: the parent does not exist");
  // Shared by the writing and the reading half, which both hold just a pointer to it, so it has to
  // live until the load returns. Its shared pointers keep what is stored in it alive in between.
  std::unordered_map<int, std::shared_ptr<Object>> assets;
  SaveContext save;
  save.copy = true;
  save.liveAssets = &assets;
  save.file = "copy of \"" + original->name + "\"";
  Json file = SubtreeJson(original, save);
  detail::LoadRequest req;
  req.label = save.file;
  req.kind = "Instantiate";
  req.parent = parent;
  // Holds for any subtree, because the original's own parent is not written.
  req.singleRoot = true;
  req.sections = false;
  req.copy = true;
  req.liveAssets = &assets;
  req.position = position;
  req.rotation = rotation;
  return Finish(detail::LoadObjects(file, req));
}

GameObject* FromTemplate(const Prefab& prefab, Transform* parent, std::optional<Vector3> position,
                         std::optional<Quaternion> rotation) {
  // A prefab that stands for a live object is copied as that object is now; otherwise its stored
  // JSON is loaded.
  if (GameObject* live = prefab.object()) return Clone(live, parent, position, rotation);
  if (!prefab.data())
    return Fail("Instantiate: the template is none (or its object was destroyed)");
  if (parent && !Object::IsAlive(parent)) return Fail("Instantiate: the parent does not exist");
  detail::LoadRequest req;
  req.label = prefab.path();
  req.kind = "prefab";
  req.parent = parent;
  req.singleRoot = true;
  req.sections = false;
  req.position = position;
  req.rotation = rotation;
  return Finish(detail::LoadObjects(prefab.data()->json, req));
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  // The empty optionals leave the root at the position and rotation given in the template.
  return FromTemplate(prefab, parent, {}, {});
}
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return FromTemplate(prefab, parent, position, rotation);
}
GameObject* Instantiate(GameObject* original, Transform* parent) {
  return Clone(original, parent, {}, {});
}
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return Clone(original, parent, position, rotation);
}
// Refers to the shared string, which the next Instantiate overwrites; copy it to keep it.
const std::string& InstantiateError() { return g_instantiateError; }

}  // namespace engine
