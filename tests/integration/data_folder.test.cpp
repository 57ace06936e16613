// The Linux data folder on a real file system, in a temporary folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "platform/linux/linux_platform.h"
#include "support/fake_platform.h"

namespace tarvik::platform::linux_impl {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvik-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  std::vector<std::string> entries(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

TEST_F(DataFolderTest, WritesCreateTheFoldersAndReplaceTheWholeFileLeavingNoTemporaryBehind) {
  PosixDataFolder data((root_ / "share/tarvik-print/data").string());
  auto empty = data.list();
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->empty());

  ASSERT_TRUE(data.write("tarvik_print_job_history.json", std::string(200000, 'a')));
  ASSERT_TRUE(data.write("tarvik_print_job_history.json", "[]"));
  fs::path file = root_ / "share/tarvik-print/data/tarvik_print_job_history.json";
  EXPECT_EQ(contents(file), "[]");
  EXPECT_EQ(entries(file.parent_path()), (std::vector<std::string>{"tarvik_print_job_history.json"}));
  // The user's own data: private to the user.
  EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  auto read = data.read("tarvik_print_job_history.json");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, "[]");
}

TEST_F(DataFolderTest, ListsOnlyFilesAndRemoveAndRenameStayInTheFolder) {
  PosixDataFolder data(root_.string());
  ASSERT_TRUE(data.write("tarvik_a.json", "1"));
  ASSERT_TRUE(data.write("tarvik_b.json", "2"));
  fs::create_directory(root_ / "tarvik_c.json");
  std::ofstream(root_ / ".hidden") << "x";
  auto names = data.list();
  ASSERT_TRUE(names) << names.error();
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"tarvik_a.json", "tarvik_b.json"}));

  ASSERT_TRUE(data.rename("tarvik_a.json", "tarvik_a.json.broken-1"));
  EXPECT_EQ(contents(root_ / "tarvik_a.json.broken-1"), "1");
  ASSERT_TRUE(data.remove("tarvik_b.json"));
  EXPECT_TRUE(data.remove("tarvik_b.json")) << "removing what is not there is no failure";
  EXPECT_FALSE(fs::exists(root_ / "tarvik_b.json"));
}

TEST_F(DataFolderTest, FailuresNameThePathAndTheSystemReasonAndKeepTheOldContent) {
  // A file where the folder should be.
  std::ofstream(root_ / "data") << "not a folder";
  PosixDataFolder blocked((root_ / "data").string());
  auto write = blocked.write("tarvik_a.json", "1");
  ASSERT_FALSE(write);
  EXPECT_EQ(write.error(), "Cannot create folder " + (root_ / "data").string() + ": Not a directory");
  auto list = blocked.list();
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error(), "Cannot read folder " + (root_ / "data").string() + ": Not a directory");

  // The rename at the end fails: the old entry stays whole and the temporary goes.
  PosixDataFolder data(root_.string());
  fs::create_directories(root_ / "tarvik_b.json" / "inside");
  auto replaced = data.write("tarvik_b.json", "2");
  ASSERT_FALSE(replaced);
  EXPECT_EQ(replaced.error(), "Cannot write " + (root_ / "tarvik_b.json").string() + ": Is a directory");
  EXPECT_TRUE(fs::exists(root_ / "tarvik_b.json" / "inside"));
  EXPECT_EQ(entries(root_), (std::vector<std::string>{"data", "tarvik_b.json"}));

  auto missing = data.read("tarvik_none.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Cannot read " + (root_ / "tarvik_none.json").string() + ": No such file or directory");
}

TEST_F(DataFolderTest, TheDefaultFolderFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    std::string expected;
  };
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const char* old_home = std::getenv("HOME");
  std::string saved_xdg = old_xdg ? old_xdg : "";
  std::string saved_home = old_home ? old_home : "";
  ::setenv("HOME", root_.c_str(), 1);
  const Case cases[] = {
      {"/srv/share", "/srv/share/tarvik-print/data"},
      {nullptr, root_.string() + "/.local/share/tarvik-print/data"},
      {"relative/share", root_.string() + "/.local/share/tarvik-print/data"},
  };
  for (const auto& c : cases) {
    if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
    else ::unsetenv("XDG_DATA_HOME");
    PosixDataFolder data;
    auto location = data.location();
    ASSERT_TRUE(location) << location.error();
    EXPECT_EQ(*location, c.expected) << (c.xdg ? c.xdg : "unset");
  }
  if (old_xdg) ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  if (old_home) ::setenv("HOME", saved_home.c_str(), 1);
  else ::unsetenv("HOME");
}

// The two commands over the real folder: what one run writes the next reads,
// and a broken file is set aside on disk.
TEST_F(DataFolderTest, TheCommandsOverTheRealFolder) {
  testing::FakePlatform fake;
  PosixDataFolder data(root_.string());
  Platform platform{fake.spooler, fake.network, fake.serial, fake.bluetooth, fake.launcher, data, fake.warnings, fake.fonts, fake.svg};
  using commands::Json;
  auto written = commands::dispatch("write_stored_key",
                                    Json{{"key", "tarvik_saved_custom_labels"}, {"value", "[{\"id\":\"é\"}]"}}, platform);
  ASSERT_TRUE(written) << written.error();
  std::ofstream(root_ / "tarvik_print_job_history.json") << "[{\"id\":";

  auto read = commands::dispatch("read_stored_data", Json::object(), platform);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ((*read)["values"], (Json{{"tarvik_saved_custom_labels", "[{\"id\":\"é\"}]"}}));
  ASSERT_EQ((*read)["broken"].size(), 1u);
  std::string kept = (*read)["broken"][0]["keptAs"];
  EXPECT_EQ(contents(root_ / kept), "[{\"id\":");
  EXPECT_FALSE(fs::exists(root_ / "tarvik_print_job_history.json"));
}

}  // namespace
}  // namespace tarvik::platform::linux_impl
