// The Windows data folder on a real (Wine) file system; the Linux one has its
// own test among the integration tests.
#ifdef _WIN32

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/windows/windows_platform.h"

namespace tarvik::platform::windows_impl {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps Windows from translating line ends, so the comparison sees the bytes as they
// are on disk.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Win32DataFolder, WritesReplaceWholeFilesAndFailuresSayWhy) {
  fs::path root = fs::temp_directory_path() / ("tarvik-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // A seed can repeat between runs, so whatever an earlier run left under the same name has to go
  // first.
  fs::remove_all(root);
  Win32DataFolder data((root / "Tarvik Print" / "data").string());

  // Nothing has been written yet: listing must succeed with no names instead of failing.
  auto empty = data.list();
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->empty());
  // The long content comes first on purpose. If the second write only overwrote the start of the
  // file, 99998 of the x characters would remain after "[]".
  ASSERT_TRUE(data.write("tarvik_a.json", std::string(100000, 'x')));
  ASSERT_TRUE(data.write("tarvik_a.json", "[]"));
  ASSERT_TRUE(data.write("tarvik_b.json", "1"));
  EXPECT_EQ(contents(root / "Tarvik Print" / "data" / "tarvik_a.json"), "[]");
  auto names = data.list();
  ASSERT_TRUE(names) << names.error();
  // The test does not rely on the order in which the folder lists its files.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"tarvik_a.json", "tarvik_b.json"})) << "no temporary file is left";

  ASSERT_TRUE(data.rename("tarvik_a.json", "tarvik_a.json.broken-1"));
  auto kept = data.read("tarvik_a.json.broken-1");
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(*kept, "[]");
  ASSERT_TRUE(data.remove("tarvik_b.json"));
  // Removing a file that is already gone counts as success.
  EXPECT_TRUE(data.remove("tarvik_b.json"));
  EXPECT_FALSE(fs::exists(root / "Tarvik Print" / "data" / "tarvik_b.json"));

  // A plain file stands where a parent folder is needed, so the folder cannot be created. The
  // unnamed stream closes at the end of this statement, before the write below is tried.
  std::ofstream(root / "file") << "not a folder";
  Win32DataFolder blocked((root / "file" / "data").string());
  auto refused = blocked.write("tarvik_a.json", "1");
  ASSERT_FALSE(refused);
  // Finding the text at position 0 means the message starts with it; the system's own reason after
  // the colon is left open.
  EXPECT_EQ(refused.error().rfind("Cannot create folder " + (root / "file").string() + ": ", 0), 0u) << refused.error();
  fs::remove_all(root);
}

TEST(Win32DataFolder, TheDefaultFolderIsInTheRoamingApplicationData) {
  Win32DataFolder data;
  auto location = data.location();
  ASSERT_TRUE(location) << location.error();
  EXPECT_TRUE(location->ends_with("\\Tarvik Print\\data")) << *location;
}

}  // namespace
}  // namespace tarvik::platform::windows_impl

#endif
