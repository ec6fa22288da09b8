#pragma once
// The key-value preference store, kept as JSON in "prefs.json" in the persistent data
// directory. Changes live in memory until Save (also run by the application's quit hooks).
// A key holds one value of one type; setting it with another type replaces it.
// Main thread only.
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the store atomically if it changed. Returns false (and logs) when it cannot.
  static bool Save();

  // Drops unsaved changes and reads the file again (a restart, for tests). The store also
  // reloads by itself when the data directory changes.
  static void Reload();

  // The file the store lives in.
  static std::string filePath();
};

}  // namespace engine
