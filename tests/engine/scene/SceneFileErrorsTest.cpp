/*
 * Feeds faulty scene files to the loader and checks two things each time: that the message points
 * at the exact place of the fault, and that neither objects nor Awake calls remain. A table covers
 * files that parse as JSON but hold one bad value, key or reference. A second test covers files
 * that fail before any object can be read, and a third covers a component hook that throws once
 * the objects exist. Each load goes into the fixture's scene, and the Probe log shows whether
 * anything woke.
 */
#include "tests/engine/scene/TestComponents.h"

using namespace engine;
using namespace scenetest;

namespace {

// One faulty file and the message it must cause. The test that walks the table pastes objects and
// sections into a fixed JSON frame, so objects may hold several entries separated by commas, as
// the duplicate id and parent cycle rows do.
struct BrokenCase {
  // Shown by SCOPED_TRACE when a check fails, which tells the rows apart, as they are all written
  // to the same file name.
  const char* reason;
  const char* objects;  // the "objects" list of the file; a probe object comes first in each
  // Matching by substring lets a row quote just the part it is about, such as the field and its
  // fault, and leave out the rest of the line. With several entries, each one has to be found.
  std::vector<const char*> expected;  // substrings of the message
  // Pasted right behind the bracket that closes the list, so a value has to begin with a comma, as
  // in the atmosphere row. The empty default adds nothing.
  const char* sections = "";          // top-level keys after "objects"
};

// Every file starts with a healthy object carrying a Probe, so a half-loaded scene would show.
const BrokenCase kBroken[] = {
    {"a string where a number belongs",
     R"({"id": 11, "name": "BallChain", "components": [{"type": "Probe", "speed": "fast"}]})",
     {R"(object 11 "BallChain", component Probe, field "speed": expected a number, got "fast")"}},
    {"a misspelt field",
     R"({"id": 11, "name": "BallChain", "components": [{"type": "Probe", "sped": 1}]})",
     {R"(object 11 "BallChain", component Probe, field "sped": unknown field (did you mean "speed"?))"}},
    {"a field no record has",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "inner": {"colour": 1}}]})",
     {R"(field "inner.colour": unknown field (misspelt, or not persisted by this type))"}},
    {"a misspelt component type",
     R"({"id": 11, "name": "BallChain", "components": [{"type": "Prob"}]})",
     {R"(object 11 "BallChain", component Prob: unknown component type "Prob")"}},
    {"a component without a type",
     R"({"id": 11, "name": "BallChain", "components": [{"speed": 1}]})",
     {R"(component #0: needs a "type")"}},
    {"a reference to an id the file does not have",
     R"({"id": 11, "name": "BallChain", "components": [{"type": "Probe", "peer": {"ref": 99}}]})",
     {R"(field "peer": no object with id 99 in this file)"}},
    {"a reference to an object without the field's component",
     R"({"id": 11, "name": "BallChain", "components": [{"type": "Probe", "peer": {"ref": 12}}]}, {"id": 12, "name": "Bare"})",
     {R"(field "peer": object "Bare" has no component Probe)"}},
    {"a reference naming a component the object lacks",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "other": {"ref": 11, "component": "Kitchen", "index": 1}}]})",
     {R"(field "other": object 11 "K" has no component Kitchen number 1)"}},
    {"an asset given where a scene reference belongs",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "go": {"asset": "things/a.txt"}}]})",
     {R"(field "go": expected a reference to a scene object, got an asset)"}},
    {"a missing asset file",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "asset": {"asset": "things/missing.txt"}}]})",
     {R"(field "asset": things/missing.txt: the asset file does not exist)"}},
    {"an asset its loader refuses",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "asset": {"asset": "things/corrupt.txt"}}]})",
     {R"(field "asset": things/corrupt.txt: not a test asset)"}},
    {"an asset path leaving the assets folder",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "asset": {"asset": "../secret.txt"}}]})",
     {R"(field "asset": the asset path "../secret.txt" leaves the assets folder)"}},
    {"a missing template file",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "prefab": {"prefab": "prefabs/Nope.json"}}]})",
     {R"(field "prefab": prefabs/Nope.json: cannot open file)"}},
    {"a template with two roots",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "prefab": {"prefab": "prefabs/TwoRoots.json"}}]})",
     {R"(field "prefab": prefabs/TwoRoots.json: a template needs exactly one root object, found 2)"}},
    {"a wrong type deep in a nested record list",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "inners": [{"a": 1}, {"a": 1.5}]}]})",
     {R"(field "inners[1].a": expected an integer, got 1.5)"}},
    {"an integer that does not fit",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "i": 3000000000}]})",
     {R"(field "i": the integer 3000000000 is out of range)"}},
    {"a negative unsigned",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "u": -1}]})",
     {R"(field "u": expected a non-negative integer, got -1)"}},
    {"an unknown enum name",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "mode": "Fastest"}]})",
     {R"(field "mode": expected an integer or one of Off, Slow, Fast, got "Fastest")"}},
    {"a malformed colour",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "c": "#12345"}]})",
     {R"(field "c": expected a colour "#RRGGBB" or "#RRGGBBAA", got "#12345")"}},
    {"a vector of the wrong size",
     R"({"id": 11, "name": "K", "transform": {"position": [1, 2]}})",
     {R"(object 11 "K", field "transform.position": expected [x, y, z], got an array)"}},
    {"an unknown transform key",
     R"({"id": 11, "name": "K", "transform": {"positon": [1, 2, 3]}})",
     {R"(field "transform.positon": unknown key)"}},
    {"an unknown object key",
     R"({"id": 11, "name": "K", "childs": []})",
     {R"(object 11 "K", field "childs": unknown key)"}},
    {"an event method nobody registered",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "clicked": [{"target": {"ref": 12, "component": "Receiver"}, "method": "Hitt"}]}]},
        {"id": 12, "name": "R", "components": [{"type": "Receiver"}]})",
     {R"(field "clicked[0]": Receiver has no method "Hitt" registered)"}},
    {"an event whose method takes other arguments",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "clicked": [{"target": {"ref": 12, "component": "Receiver"}, "method": "Score"}]}]},
        {"id": 12, "name": "R", "components": [{"type": "Receiver"}]})",
     {R"(field "clicked[0]": method Receiver.Score does not take the event's arguments)"}},
    {"an event argument of the wrong type",
     R"({"id": 11, "name": "K", "components": [{"type": "Kitchen", "clicked": [{"target": {"ref": 12, "component": "Receiver"}, "method": "Score", "argument": "x"}]}]},
        {"id": 12, "name": "R", "components": [{"type": "Receiver"}]})",
     {R"(field "clicked[0]": method Receiver.Score cannot take the argument "x": expected an integer, got "x")"}},
    {"a duplicate id",
     R"({"id": 11, "name": "A"}, {"id": 11, "name": "B"})",
     {R"(object 11 "B": duplicate id 11 (also object #1 "A"))"}},
    {"an object without an id",
     R"({"name": "Anon"})",
     {R"(object #1 "Anon": needs a positive integer "id")"}},
    {"a parent that does not exist",
     R"({"id": 11, "name": "Orphan", "parent": 99})",
     {R"(object 11 "Orphan": parent 99 does not exist in this file)"}},
    {"a parent cycle",
     R"({"id": 11, "name": "A", "parent": 12}, {"id": 12, "name": "B", "parent": 11})",
     {R"(object 11 "A": parent cycle 11 -> 12 -> 11)"}},
    {"an object that is its own parent",
     R"({"id": 11, "name": "A", "parent": 11})",
     {R"(parent cycle 11 -> 11)"}},
    {"an enabled flag that is not a bool",
     R"({"id": 11, "name": "K", "components": [{"type": "Probe", "enabled": "no"}]})",
     {R"(component Probe, field "enabled": expected true or false, got "no")"}},
    {"a section with a bad value",
     R"({"id": 11, "name": "K"})",
     {R"(section "atmosphere", field "density": expected a number, got "thick")"},
     R"(, "atmosphere": {"density": "thick"})"},
};

class BrokenScenes : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // This asset is a good one, so the row that puts it into the field "go" can fail only because
    // an asset is the wrong kind of value there, not because the file is absent.
    WriteAsset("things/a.txt", "alpha\n");
    // The loader set up in RegisterTestTypes refuses a file whose first line is "corrupt", which
    // gives the text "not a test asset".
    WriteAsset("things/corrupt.txt", "corrupt\n");
    // Neither object names a parent, so both are roots, and the message says "found 2".
    WriteAsset("prefabs/TwoRoots.json",
               R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})");
  }
};

}  // namespace

// All rows are loaded into the same scene, one after the other, so a row that left objects behind
// would also spoil the rows after it.
TEST_F(BrokenScenes, MessagesNameFileObjectAndFieldAndNothingIsLeftBehind) {
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.reason);
    // Healthy takes id 1 and place 0 in the list. The rows therefore start at id 11, and a message
    // that counts places calls a row's first object #1, as in the row without an id.
    std::string text =
        std::string(
            R"({"objects": [{"id": 1, "name": "Healthy", "components": [{"type": "Probe"}]}, )") +
        c.objects + "]" + c.sections + "}";
    WriteAsset("scenes/Broken.json", text);
    // Made anew for each row, so that an earlier row's message cannot satisfy this one.
    FileError error;
    EXPECT_FALSE(SceneFile::Load("scenes/Broken.json", *scene, &error));
    // The path is held in a field of its own, so it is checked here once and the table need not
    // repeat it.
    EXPECT_EQ(error.file, "scenes/Broken.json");
    const std::string err = error.ToString();
    // Prints the whole message when a substring is absent, which shows at once how the wording
    // differs.
    for (const char* e : c.expected) EXPECT_NE(err.find(e), std::string::npos) << err;
    // Healthy has no fault of its own, so an empty scene proves that one bad object rejects the
    // entire file.
    EXPECT_TRUE(scene->allObjects().empty()) << err;
    // The streamed part is evaluated only when the check fails, and then the log holds at least
    // one entry, so front() is valid.
    EXPECT_TRUE(Probe::log.empty()) << "a broken file woke " << Probe::log.front();
    // The checks above do not stop the loop, so entries left by a failing row would be blamed on
    // the rows after it.
    Probe::log.clear();
  }
}

// These files fail while being opened, while being parsed as JSON, or on the shape of the
// outermost values, before any component is looked at.
TEST_F(BrokenScenes, UnreadableFilesFailCleanly) {
  struct Case {
    const char* reason;
    const char* text;  // null: no file at all
    // For syntax faults the position is part of the text. The cut-off file has 13 characters, so
    // its error is at column 14, just past the end. In the overflow case the second line starts
    // with a space, and column 11 is the last digit of 1e999.
    const char* expected;
  } cases[] = {
      {"no file", nullptr, "scenes/Broken.json: cannot open file"},
      {"not JSON", "{\"objects\": [",
       "scenes/Broken.json: line 1, column 14: syntax error while parsing value"},
      {"a number out of range", "{\"objects\": [],\n \"x\": 1e999}",
       "scenes/Broken.json: line 2, column 11: number overflow parsing '1e999'"},
      {"not an object", "[1, 2]",
       "scenes/Broken.json: expected a JSON object {\"objects\": [...]}, got an array"},
      {"objects not a list", "{\"objects\": {}}", "\"objects\" must be a list, got an object"},
      {"an entry not an object", "{\"objects\": [3]}",
       "object #0: expected an object entry {\"id\": ...}, got 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Clears the file of the case before, so that a case with null text really finds none. In the
    // first case there is nothing to delete yet, and remove then just returns false.
    std::filesystem::remove(dir / "scenes/Broken.json");
    if (c.text) WriteAsset("scenes/Broken.json", c.text);
    FileError error;
    // The same call as for the table rows: a file that cannot be read is reported through the
    // return value and the error object, not by an exception.
    EXPECT_FALSE(SceneFile::Load("scenes/Broken.json", *scene, &error));
    EXPECT_NE(error.ToString().find(c.expected), std::string::npos) << error.ToString();
    EXPECT_TRUE(scene->allObjects().empty());
  }
}

// Here the JSON is valid and the fault appears late, when the objects have been built and their
// hooks run, so the loader has to take down what it has already made.
TEST_F(BrokenScenes, FailedHookDestroysTheLoadedObjectsUnwoken) {
  // It has no fields that could be wrong, so the load can fail only in its hook.
  struct Fragile : public Behaviour {
    // The exception must not escape from the load: its text has to come back at the end of the
    // message, behind the object and the component.
    void OnAfterDeserialize() { throw std::runtime_error("inconsistent track"); }
  };
  // Has to come before LoadText, or the file would be rejected for an unknown component type and
  // the hook would never run.
  ComponentRegistry::Register<Fragile>("Fragile");
  std::string err = LoadText(
      R"({"objects": [{"id": 1, "name": "P", "components": [{"type": "Probe"}]}, {"id": 2, "name": "T", "components": [{"type": "Fragile"}]}]})");
  EXPECT_NE(
      err.find(R"(object 2 "T", component Fragile: OnAfterDeserialize failed: inconsistent track)"),
      std::string::npos)
      << err;
  EXPECT_TRUE(scene->allObjects().empty());
  // The Probe belongs to object 1, ahead of the failing object 2. An empty log therefore shows
  // that nothing wakes until the hooks of later objects have succeeded too.
  EXPECT_TRUE(Probe::log.empty());
}
