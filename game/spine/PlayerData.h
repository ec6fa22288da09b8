#pragma once
// The player's progress record and its save-file form: one MS-NRBF message holding a class
// record "PlayerData" with six primitive members in field order.
// Depends on: engine/io Nrbf.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/FileError.h"

struct PlayerData {
  std::int32_t softCurrency = 0;
  std::int32_t totalScore = 0;
  std::int32_t lastPlayedMapNumber = 0;  // zero-based level to load at start
  bool isSFXOn = true;
  bool isVibrationOn = true;
  bool isTutorialShown = false;

  static PlayerData GetDefaultPlayerData() { return PlayerData{}; }

  // The name written into the BinaryLibrary record. Readers ignore it.
  static constexpr const char* kLibraryName =
      "Glyphroll, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  // The whole save file for this record.
  std::vector<std::uint8_t> ToBytes() const;
  // Reads a save file: the root class must be "PlayerData" with exactly the six members, found
  // by name, each with its own primitive type. Anything else gives nothing and, in `error`
  // (logged when null; its file left to the caller), why.
  static std::optional<PlayerData> FromBytes(std::span<const std::uint8_t> bytes,
                                             engine::FileError* error);

  bool operator==(const PlayerData&) const = default;
};
