/*
 * Keeps typed settings in memory and stores them as one JSON file. Getters, setters and Save go
 * through Loaded, which reads the file when the path is new and registers a save for quitting.
 * Setters only change the map and mark it dirty until Save writes it. A file that cannot be read
 * or parsed is set aside if possible, and the store starts empty. The single Store has no lock, so
 * calls must not overlap between threads.
 */
#include "engine/services/PlayerPrefs.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Application.h"
#include "engine/services/Files.h"

namespace engine {
namespace {

constexpr const char* kFileName = "prefs.json";
using Value = std::variant<int, float, std::string>;

struct Store {
  std::map<std::string, Value> values;
  // Compared with the current file path on each use, so switching the data directory triggers a
  // fresh load.
  std::string loadedFrom;  // empty until loaded
  bool dirty = false;
  bool savingAtQuit = false;  // inside the quit hook
};

Store& S() {
  static Store store;
  return store;
}

// JSON has no NaN or infinities; those floats are stored by name.
nlohmann::json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // Each finite float is exact as a double: 0.1f is written as 0.10000000149011612 and narrows
  // back to the same float.
  return static_cast<double>(f);
}

bool FloatFromJson(const nlohmann::json& j, float* out) {
  if (j.is_number()) {
    *out = static_cast<float>(j.get<double>());
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan")
      *out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "inf")
      *out = std::numeric_limits<float>::infinity();
    else if (s == "-inf")
      *out = -std::numeric_limits<float>::infinity();
    else
      return false;
    return true;
  }
  return false;
}

// Parses the file body; false with a reason when it is not a store we wrote.
bool Parse(const std::vector<std::uint8_t>& bytes, std::map<std::string, Value>* out,
           std::string* why) {
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
  nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded()) {
    *why = "not valid JSON";
    return false;
  }
  if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
    *why = "no \"entries\" object";
    return false;
  }
  // The type name is the inner key, as in {"int": 5}, so an int and a float stay distinct across a
  // reload. One bad entry fails the whole file.
  for (const auto& [key, entry] : doc["entries"].items()) {
    if (!entry.is_object() || entry.size() != 1) {
      *why = "entry \"" + key + "\" is not {type: value}";
      return false;
    }
    auto only = entry.begin();
    const std::string& type = only.key();
    const nlohmann::json& v = only.value();
    // The range is tested at 64 bits before narrowing: 3000000000 is refused rather than wrapped.
    if (type == "int" && v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
        v.get<std::int64_t>() <= INT32_MAX) {
      (*out)[key] = static_cast<int>(v.get<std::int64_t>());
    } else if (float f; type == "float" && FloatFromJson(v, &f)) {
      (*out)[key] = f;
    } else if (type == "string" && v.is_string()) {
      (*out)[key] = v.get<std::string>();
    } else {
      *why = "entry \"" + key + "\" has a bad value";
      return false;
    }
  }
  return true;
}

void LoadFrom(const std::string& path) {
  Store& s = S();
  s.values.clear();
  s.dirty = false;
  // Set before reading, so a missing or broken file also counts as loaded and is not tried again
  // on each access.
  s.loadedFrom = path;
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing and goes on to be
  // moved aside, whereas an absent file is a normal empty start.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
  std::vector<std::uint8_t> bytes;
  std::string why;
  // Parse can fail after filling part of its output; a separate map keeps those entries out of the
  // store.
  std::map<std::string, Value> parsed;
  if (ReadFileBytes(path, &bytes, &why) && Parse(bytes, &parsed, &why)) {
    s.values = std::move(parsed);
    return;
  }
  // Keep the broken file for whoever wants to look at it; start empty.
  std::string moveError;
  std::string aside = MoveFileAside(path, ".unreadable", &moveError);
  Log::Warning("prefs",
               path + " is unreadable (" + why + "); " +
                   (aside.empty() ? "could not move it aside: " + moveError : "moved to " + aside) +
                   "; starting empty");
}

Store& Loaded() {
  Store& s = S();
  std::string path = PlayerPrefs::filePath();
  if (s.loadedFrom != path) LoadFrom(path);
  // Saves at quit. Registered again by the next use after quitting (or after the runtime was
  // reset); not from inside the hook, or quitting would never end.
  static const char kQuitHook = 0;
  // The address of kQuitHook identifies the hook; its value is not used.
  Runtime& rt = Runtime::Instance();
  if (!s.savingAtQuit && !rt.HasHook(Runtime::Phase::Quit, &kQuitHook))
    rt.AddHook(Runtime::Phase::Quit, &kQuitHook, [] {
      S().savingAtQuit = true;
      PlayerPrefs::Save();
      S().savingAtQuit = false;
    });
  return s;
}

// Types are not converted: after SetInt("a", 3), GetFloat("a", 1.5f) returns 1.5.
template <class T> T Get(const std::string& key, T defaultValue) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

void Set(const std::string& key, Value value) {
  Store& s = Loaded();
  s.values[key] = std::move(value);
  s.dirty = true;
}

}  // namespace

std::string PlayerPrefs::filePath() { return Application::persistentDataPath() + "/" + kFileName; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return Get<int>(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Get<float>(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& s = Loaded();
  // Deleting a missing key does not mark the store dirty, so it causes no write.
  if (s.values.erase(key) != 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  Store& s = Loaded();
  s.values.clear();
  s.dirty = true;
}

bool PlayerPrefs::Save() {
  Store& s = Loaded();
  if (!s.dirty) return true;
  if (!Application::persistentDataUsable()) return false;  // already reported
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [key, value] : s.values) {
    if (const int* i = std::get_if<int>(&value))
      entries[key] = {{"int", *i}};
    else if (const float* f = std::get_if<float>(&value))
      entries[key] = {{"float", FloatToJson(*f)}};
    else
      entries[key] = {{"string", std::get<std::string>(value)}};
  }
  nlohmann::json doc = {{"version", 1}, {"entries", std::move(entries)}};
  // Keys and strings may hold any bytes; replace invalid UTF-8 rather than throw.
  std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error;
  // Loaded has just matched loadedFrom to the current path, so this is the file in the present
  // data directory. On failure dirty stays set, which lets a later Save try again.
  if (!WriteFileAtomically(s.loadedFrom, text, &error)) {
    Log::Error("prefs", error);
    return false;
  }
  s.dirty = false;
  return true;
}

// Unsaved changes are lost, because LoadFrom clears the map and the dirty flag before it reads.
void PlayerPrefs::Reload() { LoadFrom(filePath()); }

}  // namespace engine
