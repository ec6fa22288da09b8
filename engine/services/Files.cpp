/*
 * Writes go to a temporary sibling, are synced, and only then take the target's name through
 * rename, after which the directory entry is synced too. Reads are bounded both by the size
 * reported at open time and by the bytes actually received. Failures come back as a false or empty
 * result, with the text passed through SetError, which accepts a null pointer.
 */
#include "engine/services/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {

std::function<bool(const std::string&)> g_beforeRename;
std::function<void(const std::string&)> g_afterWrite;

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Works on the text alone: "a/b.json" gives "a", "b.json" gives "." and "/b.json" gives "/".
std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// write may take fewer bytes than asked, so the loop advances by what was taken: of 10000 bytes, a
// first write of 4096 leaves 5904. An interrupted call is retried; other errors leave errno for
// the caller's message.
bool WriteAll(int fd, const unsigned char* p, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncDirectory(const std::string& dir, std::string* error) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "cannot open directory " + dir + " to sync it: " + ErrnoText(errno));
    return false;
  }
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  // Some file systems cannot sync directories at all; the rename is as durable as they allow.
  if (rc != 0 && err != EINVAL && err != EROFS) {
    SetError(error, "cannot sync directory " + dir + ": " + ErrnoText(err));
    return false;
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* error) {
  if (path.empty()) {
    SetError(error, "empty file path");
    return false;
  }
  // The name is fixed per path, so two writes to one path must not overlap. O_TRUNC discards a
  // temporary left by an earlier interrupted write.
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot create " + temp + ": " + ErrnoText(errno));
    return false;
  }
  // For failures while fd is still open. Callers build the message first, so errno is read before
  // close and unlink can change it.
  auto fail = [&](std::string message) {
    ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, std::move(message));
    return false;
  };
  if (!WriteAll(fd, static_cast<const unsigned char*>(data), size)) {
    return fail("cannot write " + temp + ": " + ErrnoText(errno));
  }
  // The data must be on disk before the rename; otherwise a crash could leave the final name on
  // incomplete content.
  if (::fsync(fd) != 0) return fail("cannot sync " + temp + ": " + ErrnoText(errno));
  // Not routed through fail, since the descriptor must not be closed a second time.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    SetError(error, "cannot close " + temp + ": " + ErrnoText(err));
    return false;
  }
  if (g_beforeRename && !g_beforeRename(temp)) {
    SetError(error, "write of " + path + " interrupted before rename");
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    SetError(error, "cannot replace " + path + ": " + ErrnoText(err));
    return false;
  }
  if (!SyncDirectory(DirectoryOf(path), error)) return false;
  if (g_afterWrite) g_afterWrite(path);
  return true;
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* out, std::string* error,
                   std::size_t maxBytes) {
  out->clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "cannot open " + path + ": " + ErrnoText(errno));
    return false;
  }
  struct stat st {};
  // Checked on the open descriptor, so type and size belong to the file being read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetError(error, path + " is not a regular file");
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    SetError(error, path + " is too large (" + std::to_string(st.st_size) + " bytes)");
    return false;
  }
  out->reserve(static_cast<std::size_t>(st.st_size));
  unsigned char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      out->clear();
      SetError(error, "cannot read " + path + ": " + ErrnoText(err));
      return false;
    }
    if (n == 0) break;
    // With maxBytes 100 and 90 bytes held, a read of 20 would make 110 and fails; exactly 100
    // passes.
    if (out->size() + static_cast<std::size_t>(n) > maxBytes) {  // grew while we read it
      ::close(fd);
      out->clear();
      SetError(error, path + " is too large");
      return false;
    }
    out->insert(out->end(), buf, buf + n);
  }
  ::close(fd);
  return true;
}

std::string MoveFileAside(const std::string& path, std::string_view suffix, std::string* error) {
  std::string base = path + std::string(suffix);
  std::string target = base;
  struct stat st {};
  // lstat also counts a dangling symlink as taken. If "x.unreadable" exists, n = 2 makes the next
  // candidate "x.unreadable.2"; the last one tried ends in ".1000".
  for (int n = 2; ::lstat(target.c_str(), &st) == 0; ++n) {
    if (n > 1000) {
      SetError(error, "too many set-aside copies of " + path);
      return {};
    }
    target = base + "." + std::to_string(n);
  }
  if (::rename(path.c_str(), target.c_str()) != 0) {
    SetError(error, "cannot move " + path + " to " + target + ": " + ErrnoText(errno));
    return {};
  }
  return target;
}

void SetAfterWriteHook(std::function<void(const std::string& path)> hook) {
  g_afterWrite = std::move(hook);
}

void SetBeforeRenameHookForTests(std::function<bool(const std::string& tempPath)> hook) {
  g_beforeRename = std::move(hook);
}

}  // namespace engine
