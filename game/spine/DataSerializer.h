#pragma once
// Writes the player's progress to a named file in the save directory, reads it back and wipes
// the directory. The file of name N is persistentDataPath + "/SaveGame/" + N + ".bin".
// Saves are atomic: a crash mid-save leaves the previous file intact. A file that exists but
// cannot be read is moved aside to "<file>.unreadable" and treated as missing.
// Depends on: engine/services (data directory, prefs, files, log), PlayerData.
#include <optional>
#include <string>

#include "game/spine/PlayerData.h"

class DataSerializer {
 public:
  // The service, created on first use (which creates the save directory) and never destroyed.
  static DataSerializer& Instance();

  // Replaces the file of fileName with the record. Returns false and logs an error when it
  // cannot; the previous file is then left as it was.
  bool Save(const PlayerData& saveObject, const std::string& fileName);

  // The record in the file of fileName; nothing when there is no file, or when the file cannot
  // be read as a PlayerData (it is then moved aside and a warning names it).
  std::optional<PlayerData> Load(const std::string& fileName);

  // Deletes every preference and every file directly in the save directory; subdirectories
  // and the directory itself stay. Returns false (and logs) if something could not be deleted.
  bool Reset();

  // "/SaveGame/": the save directory's name with both separators.
  const std::string& dir() const { return dir_; }
  // The persistent data directory followed by dir().
  std::string saveDirectory() const;
  // The save directory followed by fileName and ".bin".
  std::string FilePath(const std::string& fileName) const;

  // Save files are a few dozen bytes; anything much larger is not ours.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

 private:
  DataSerializer();
  bool EnsureSaveDirectory() const;

  std::string dir_ = "/SaveGame/";
};
