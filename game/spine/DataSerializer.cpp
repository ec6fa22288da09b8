/*
 * Turns a PlayerData into bytes on disk and back, and wipes what was stored. Save and Load both
 * check the file name first, then build the path from the same directory. Failures are logged and
 * returned as false or an empty optional, so a caller can carry on with default progress.
 */
#include "game/spine/DataSerializer.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/Files.h"
#include "engine/services/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

// A file name is one path component; anything that could leave the save directory is refused.
bool IsPlainName(const std::string& name) {
  // A NUL inside the string would end the path early in a C-string system call and cut off the
  // ".bin" ending.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

DataSerializer& DataSerializer::Instance() {
  static DataSerializer* instance = new DataSerializer;  // lives for the whole run
  return *instance;
}

// The result can be ignored here because Save checks the directory again before it writes.
DataSerializer::DataSerializer() { EnsureSaveDirectory(); }

std::string DataSerializer::saveDirectory() const {
  return engine::Application::persistentDataPath() + dir_;
}

std::string DataSerializer::FilePath(const std::string& fileName) const {
  return saveDirectory() + fileName + ".bin";
}

bool DataSerializer::EnsureSaveDirectory() const {
  if (!engine::Application::persistentDataUsable()) return false;  // already reported
  std::string path = saveDirectory();
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories also returns false for a directory that already exists, so the error code
  // and is_directory decide instead. If ec is already set, is_directory is not called and the
  // original reason survives for the message.
  if (ec || !fs::is_directory(path, ec)) {
    engine::Log::Error("save", "cannot create the save directory " + path +
                                   (ec ? ": " + ec.message() : std::string()));
    return false;
  }
  return true;
}

bool DataSerializer::Save(const PlayerData& saveObject, const std::string& fileName) {
  if (!IsPlainName(fileName)) {
    engine::Log::Error("save", "refusing file name \"" + fileName + "\"");
    return false;
  }
  // The directory may have been removed since the service was created.
  if (!EnsureSaveDirectory()) return false;
  std::string path = FilePath(fileName);
  std::vector<std::uint8_t> bytes = saveObject.ToBytes();
  std::string error;
  if (!engine::WriteFileAtomically(path, bytes, &error)) {
    engine::Log::Error("save", error);
    return false;
  }
  return true;
}

std::optional<PlayerData> DataSerializer::Load(const std::string& fileName) {
  if (!IsPlainName(fileName)) {
    engine::Log::Error("save", "refusing file name \"" + fileName + "\"");
    return std::nullopt;
  }
  std::string path = FilePath(fileName);
  std::error_code ec;
  // symlink_status: a dangling link is a file that exists but cannot be read.
  if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;

  std::vector<std::uint8_t> bytes;
  engine::FileError why(path, {}, {});
  if (engine::ReadFileBytes(path, &bytes, &why.message, kMaxFileBytes)) {
    if (std::optional<PlayerData> data = PlayerData::FromBytes(bytes, &why)) return data;
    // The decoder was given the same error object, so the path is put back to make the warning
    // name this file.
    why.file = path;
  }
  // Set the file aside so the next save does not overwrite what might still be recovered.
  std::string moveError;
  // An empty result means the move failed, and moveError then holds the reason.
  std::string aside = engine::MoveFileAside(path, ".unreadable", &moveError);
  engine::Log::Warning("save", why.ToString() + "; " +
                                   (aside.empty() ? "could not move it aside: " + moveError
                                                  : "moved it to " + aside) +
                                   "; starting from the defaults");
  return std::nullopt;
}

bool DataSerializer::Reset() {
  engine::PlayerPrefs::DeleteAll();
  bool ok = engine::PlayerPrefs::Save();
  std::string path = saveDirectory();
  std::error_code ec;
  // A missing save directory is no failure: there is nothing to delete, and the result is that of
  // the preferences alone.
  if (!fs::is_directory(path, ec)) return ok;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    // Each entry gets its own error codes, because the loop stops when ec is set. One file that
    // cannot be deleted is logged and the rest are still tried.
    std::error_code typeEc;
    // is_directory follows links, so a link to a directory needs the second test. It is not
    // skipped, and remove deletes the link itself, not its target.
    if (it->is_directory(typeEc) && !it->is_symlink(typeEc)) continue;
    std::error_code removeEc;
    fs::remove(it->path(), removeEc);
    if (removeEc) {
      engine::Log::Error("save",
                         "cannot delete " + it->path().string() + ": " + removeEc.message());
      ok = false;
    }
  }
  if (ec) {
    engine::Log::Error("save", "cannot list " + path + ": " + ec.message());
    ok = false;
  }
  return ok;
}
