#pragma once
// File helpers for data that must survive crashes: atomic replacement and bounded reads.
// POSIX only (fsync, rename).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Replaces the file at `path` with `size` bytes: writes "<path>.tmp" in the same directory,
// fsyncs it, renames it over `path` and fsyncs the directory. A crash at any moment leaves
// either the old file or the new one, never a mix. Returns false with a message in *error
// (may be null) on any failure; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* error);
inline bool WriteFileAtomically(const std::string& path, std::string_view text,
                                std::string* error) {
  return WriteFileAtomically(path, text.data(), text.size(), error);
}
inline bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                std::string* error) {
  return WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

// Reads a whole regular file. Fails (false, *error) when it cannot be opened or read, is not a
// regular file, or is larger than maxBytes.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* out, std::string* error,
                   std::size_t maxBytes = 64u << 20);

// Renames an unreadable file out of the way so later writes do not destroy it: to
// "<path><suffix>", or "<path><suffix>.2", ".3", ... if that exists. Returns the new path, or
// an empty string with *error set.
std::string MoveFileAside(const std::string& path, std::string_view suffix, std::string* error);

// Called with the path after every successful WriteFileAtomically (the browser build copies its
// data directory to IndexedDB there). Pass nullptr to clear.
void SetAfterWriteHook(std::function<void(const std::string& path)> hook);

// Test hook: called with the temporary path after it is written and synced, right before the
// rename. Returning false abandons the write the way a crash would (the temporary file stays,
// the target is untouched, WriteFileAtomically returns false). Pass nullptr to clear.
void SetBeforeRenameHookForTests(std::function<bool(const std::string& tempPath)> hook);

}  // namespace engine
