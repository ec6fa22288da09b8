/*
 * Checks which source decides the persistent data directory and that the directory is created when
 * asked for. The first test nests scoped environment variables so that each inner scope adds a
 * source of higher priority, ending with the explicit override. The second points the override at
 * a path that cannot become a directory.
 */
#include "engine/services/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tests/engine/services/TempDataDir.h"

namespace fs = std::filesystem;
using engine::Application;
using glyphroll_test::TempDataDir;

namespace {

// Sets or unsets an environment variable for the scope, then puts the old value back.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    // The value is copied because a later setenv may invalidate the pointer from getenv. The name
    // is kept as a bare pointer and has to outlive the guard, as the literals here do.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    // The optional keeps unset apart from empty: a variable that did not exist before is removed
    // again, not left as an empty string.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(Application, DataPathFollowsOverrideThenEnvironmentThenXdgThenHome) {
  TempDataDir tmp;
  const std::string root = tmp.path;
  // TempDataDir has just set an override, which would hide the environment; an empty path clears
  // it.
  Application::SetPersistentDataPath("");
  {
    EnvGuard dir("GLYPHROLL_DATA_DIR", nullptr);
    EnvGuard xdg("XDG_DATA_HOME", nullptr);
    EnvGuard home("HOME", (root + "/home").c_str());
    EXPECT_EQ(Application::persistentDataPath(), root + "/home/.local/share/glyphroll");
    {
      EnvGuard xdg2("XDG_DATA_HOME", (root + "/xdg/").c_str());
      EXPECT_EQ(Application::persistentDataPath(), root + "/xdg/glyphroll");
      {
        EnvGuard dir2("GLYPHROLL_DATA_DIR", (root + "/env//").c_str());
        EXPECT_EQ(Application::persistentDataPath(), root + "/env") << "no trailing separator";
        Application::SetPersistentDataPath(root + "/flag/");
        EXPECT_EQ(Application::persistentDataPath(), root + "/flag");
      }
    }
  }
  for (const char* sub : {"/home/.local/share/glyphroll", "/xdg/glyphroll", "/env", "/flag"}) {
    EXPECT_TRUE(fs::is_directory(root + sub)) << sub << " is created on demand";
  }
}

TEST(Application, DataPathThatCannotBeCreatedIsReportedAndStillReturned) {
  TempDataDir tmp;
  // A regular file cannot have children, so creating "/file/sub" fails for any user.
  glyphroll_test::WriteBytes(tmp.path + "/file", {1});
  glyphroll_test::LogCapture log;
  Application::SetPersistentDataPath(tmp.path + "/file/sub");
  EXPECT_EQ(Application::persistentDataPath(), tmp.path + "/file/sub");
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, tmp.path + "/file/sub"));
}

