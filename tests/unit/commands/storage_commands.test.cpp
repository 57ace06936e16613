/*
 * Checks how stored settings are written and read back through `write_stored_key` and
 * `read_stored_data`, using a fake data folder held in memory. A key maps to one file named after
 * it with `.json` added, so `is_storage_key` decides which names can reach the folder. Reading
 * returns the text of the good files, while a file whose text does not suit its key is renamed
 * aside and reported under `broken`. Errors set on the fake folder must come back as the command's
 * own error, word for word.
 */
#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "commands/storage_commands.h"
#include "support/fake_platform.h"

namespace tarvik::commands {
namespace {

using testing::FakePlatform;

// "{file}.broken-YYYYMMDDTHHMMSSZ" (GoogleTest's regular expressions on Windows
// know no character classes, so the form is checked by hand).
bool is_aside_name(const std::string& name, const std::string& file) {
  // The expected name is the file's full name, `.json` included, then `.broken-` and the stamp.
  std::string prefix = file + ".broken-";
  // The stamp takes 16 characters: 8 digits, a T, 6 digits and a Z. Searching backwards from
  // position 0 can match only at the start, so this tests for the prefix without scanning the rest
  // of the name.
  if (name.size() != prefix.size() + 16 || name.rfind(prefix, 0) != 0) return false;
  std::string stamp = name.substr(prefix.size());
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    char c = stamp[i];
    // In 20260101T000000Z the T stands at index 8 and the Z at index 15; the other places must be
    // digits. This checks the form alone, so a month of 99 would pass.
    bool fits = i == 8 ? c == 'T' : i == 15 ? c == 'Z' : (c >= '0' && c <= '9');
    if (!fits) return false;
  }
  return true;
}

// Goes through `dispatch` and not the command's function, so argument checks and their error texts
// are tested too. Taking `Json` lets callers write the arguments as a braced list of name and
// value pairs.
CommandResult run(FakePlatform& fake, const char* command, const Json& args) {
  return dispatch(command, args, fake.platform);
}

// A key is `tarvik_` followed by at least one more character, and the accepted ones use lowercase
// letters, digits and underscores. Slashes, backslashes and dots are refused because the key
// becomes a file name: `tarvik_../../.bashrc` would otherwise lead out of the folder.
TEST(StorageKey, OnlyNamesThatStayInsideTheDataFolder) {
  struct Case {
    const char* key;
    bool accepted;
  };
  const Case cases[] = {
      {"tarvik_saved_custom_labels", true},
      {"tarvik_printer_baud_rate", true},
      {"tarvik_window_state_2", true},
      {"tarvik_", false},
      {"saved_custom_labels", false},
      {"tarvik_../../.bashrc", false},
      {"tarvik_a/b", false},
      {"tarvik_a\\b", false},
      {"tarvik_Saved", false},
      {"tarvik_a.json", false},
      {"tarvik_a b", false},
      {"tarvik_\xc3\xa9", false},
      {"tarvik_aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},  // 65 characters
  };
  for (const auto& c : cases) EXPECT_EQ(is_storage_key(c.key), c.accepted) << c.key;
}

TEST(WriteStoredKey, WritesOneFilePerKeyAndNullRemovesIt) {
  FakePlatform fake;
  auto written = run(fake, "write_stored_key", {{"key", "tarvik_saved_custom_labels"}, {"value", "[{\"id\":\"a\"}]"}});
  ASSERT_TRUE(written) << written.error();
  // A successful write answers JSON null, so callers learn of success from the result itself and
  // not from its value.
  EXPECT_TRUE(written->is_null());
  EXPECT_EQ(fake.data.files["tarvik_saved_custom_labels.json"], "[{\"id\":\"a\"}]");

  // A null value means removal. Leaving `value` out is a different thing and is refused, as the
  // next test shows.
  auto removed = run(fake, "write_stored_key", {{"key", "tarvik_saved_custom_labels"}, {"value", nullptr}});
  ASSERT_TRUE(removed) << removed.error();
  // `count` is used because the subscript operator would add an empty entry for the missing name.
  EXPECT_EQ(fake.data.files.count("tarvik_saved_custom_labels.json"), 0u);
  // The complete list of calls shows that a command makes a single change to the folder: one
  // write, then one remove.
  EXPECT_EQ(fake.data.calls, (std::vector<std::string>{"write tarvik_saved_custom_labels.json",
                                                       "remove tarvik_saved_custom_labels.json"}));
}

// Besides bad keys, this fixes that a value must be text: the number 9600 is refused, so a caller
// has to send it as a string.
TEST(WriteStoredKey, RefusesBadArgumentsWithoutTouchingTheFolder) {
  struct Case {
    const char* name;
    Json args;
    std::string error;
  };
  const Case cases[] = {
      {"path outside", {{"key", "tarvik_../x"}, {"value", "1"}},
       "invalid args `key` for command `write_stored_key`: not a storage key: \"tarvik_../x\""},
      {"not a key of ours", {{"key", "other"}, {"value", "1"}},
       "invalid args `key` for command `write_stored_key`: not a storage key: \"other\""},
      {"key not text", {{"key", 5}, {"value", "1"}},
       "invalid args `key` for command `write_stored_key`: invalid type: integer `5`, expected a string"},
      {"no key", {{"value", "1"}},
       "invalid args `key` for command `write_stored_key`: command write_stored_key missing required key key"},
      {"no value", {{"key", "tarvik_printer_baud_rate"}},
       "invalid args `value` for command `write_stored_key`: command write_stored_key missing required key value"},
      {"value not text", {{"key", "tarvik_printer_baud_rate"}, {"value", 9600}},
       "invalid args `value` for command `write_stored_key`: invalid type: integer `9600`, expected a string"},
  };
  for (const auto& c : cases) {
    // A new platform for each case, so the empty call list below speaks for this case alone.
    FakePlatform fake;
    auto r = run(fake, "write_stored_key", c.args);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error(), c.error) << c.name;
    EXPECT_TRUE(fake.data.calls.empty()) << c.name;
  }
}

// The error set on the fake folder must reach the caller unchanged, with its path and system text,
// and the earlier settings must still be readable after the failure.
TEST(WriteStoredKey, AFailedWriteAnswersTheSystemTextAndKeepsTheOldFile) {
  FakePlatform fake;
  fake.data.files["tarvik_desktop_app_settings.json"] = "{\"density\":10}";
  fake.data.write_error =
      "Cannot write /home/user/.local/share/tarvik-print/data/tarvik_desktop_app_settings.json: Read-only file system";
  auto r = run(fake, "write_stored_key", {{"key", "tarvik_desktop_app_settings"}, {"value", "{\"density\":12}"}});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), *fake.data.write_error);
  EXPECT_EQ(fake.data.files["tarvik_desktop_app_settings.json"], "{\"density\":10}");
}

// A file counts as stored data when its name is a valid key plus `.json`. The note, the file
// already kept aside and the name with a capital T are therefore neither returned nor reported as
// broken.
TEST(ReadStoredData, AnswersEveryKeysTextAndLeavesOtherFilesAlone) {
  FakePlatform fake;
  fake.data.files = {
      {"tarvik_print_job_history.json", "[]"},
      {"tarvik_desktop_app_settings.json", "{\"density\":12}"},
      {"tarvik_printer_baud_rate.json", "19200"},
      {"tarvik_window_state.json", "maximized"},
      {"notes.txt", "mine"},
      {"tarvik_saved_custom_labels.json.broken-20260101T000000Z", "[{"},
      {"Tarvik_x.json", "x"},
  };
  auto r = run(fake, "read_stored_data", Json::object());
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["folder"], fake.data.folder);
  // Values come back as text and are not parsed: the baud rate stays "19200". The window state
  // `maximized` is not JSON and still passes, so not every key is held to a JSON form.
  EXPECT_EQ((*r)["values"], Json::parse(R"({"tarvik_desktop_app_settings":"{\"density\":12}",
                                            "tarvik_print_job_history":"[]",
                                            "tarvik_printer_baud_rate":"19200",
                                            "tarvik_window_state":"maximized"})"));
  EXPECT_EQ((*r)["broken"], Json::array());
  // Reading a healthy folder must leave it unchanged.
  EXPECT_TRUE(fake.data.calls.empty());
}

// Covers three ways a file can be unfit: bytes that are not UTF-8, text that is not JSON, and JSON
// of the wrong kind for its key.
TEST(ReadStoredData, AFileThatCannotBeItsKeysValueIsKeptAside) {
  struct Case {
    const char* key;
    std::string text;
    const char* reason;
  };
  // The job history must be an array, while the settings, the last device and the draft must be
  // objects, so a stored `null` is refused as well. An empty file counts as not JSON. The UTF-8
  // check wins over the JSON check: the label list holding a lone C3 byte is reported as not
  // UTF-8. The baud rate literal is split so that the zeros after FF are not read as part of the
  // hex escape.
  const Case cases[] = {
      {"tarvik_saved_custom_labels", "[{\"id\":\"a\",", "not JSON"},
      {"tarvik_saved_custom_labels", "", "not JSON"},
      {"tarvik_print_job_history", "{\"id\":\"a\"}", "not a JSON array"},
      {"tarvik_desktop_app_settings", "[1]", "not a JSON object"},
      {"tarvik_printer_last_device", "null", "not a JSON object"},
      {"tarvik_designer_draft", "{\"size\":{\"width\":58", "not JSON"},
      {"tarvik_designer_draft", "[]", "not a JSON object"},
      {"tarvik_printer_baud_rate", "96\xff" "00", "not UTF-8 text"},
      {"tarvik_saved_custom_labels", "[\"\xc3\"]", "not UTF-8 text"},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    std::string file = std::string(c.key) + ".json";
    fake.data.files[file] = c.text;
    // This name begins like a stored file but does not end in `.json`, so it must not add a second
    // entry to `broken`.
    fake.data.files["tarvik_printer_baud_rate.json.unrelated"] = "";
    // A healthy neighbour, to show that one broken file does not spoil the others. It is skipped
    // when the case is about this same key, since it would overwrite the broken text.
    if (std::string(c.key) != "tarvik_printer_baud_rate") fake.data.files["tarvik_printer_baud_rate.json"] = "9600";
    auto r = run(fake, "read_stored_data", Json::object());
    ASSERT_TRUE(r) << c.key << ": " << r.error();
    ASSERT_EQ((*r)["broken"].size(), 1u) << c.key;
    const Json& broken = (*r)["broken"][0];
    EXPECT_EQ(broken["key"], c.key);
    EXPECT_EQ(broken["reason"], c.reason) << c.key;
    std::string kept = broken["keptAs"];
    EXPECT_TRUE(is_aside_name(kept, file)) << kept;
    // The text is kept byte for byte under the new name, and the key is absent.
    EXPECT_EQ(fake.data.files[kept], c.text);
    // The old name must be gone; otherwise the next read would find the same broken file again.
    EXPECT_EQ(fake.data.files.count(file), 0u);
    EXPECT_FALSE((*r)["values"].contains(c.key));
    if (std::string(c.key) != "tarvik_printer_baud_rate") EXPECT_EQ((*r)["values"]["tarvik_printer_baud_rate"], "9600");
  }
}

// The stamp counts whole seconds and two reads in a row can fall within the same one, so the
// second name must differ even then. Losing the first text would defeat the purpose of keeping it.
TEST(ReadStoredData, AKeptAsideNameNeverReplacesAnEarlierOne) {
  FakePlatform fake;
  fake.data.files["tarvik_print_job_history.json"] = "{";
  auto first = run(fake, "read_stored_data", Json::object());
  ASSERT_TRUE(first) << first.error();
  std::string earlier = (*first)["broken"][0]["keptAs"];
  // The first read moved the file away, so this puts a new broken one under the same key, with
  // different text to tell the two apart.
  fake.data.files["tarvik_print_job_history.json"] = "}";
  auto second = run(fake, "read_stored_data", Json::object());
  ASSERT_TRUE(second) << second.error();
  std::string later = (*second)["broken"][0]["keptAs"];
  EXPECT_NE(later, earlier);
  EXPECT_EQ(fake.data.files[earlier], "{");
  EXPECT_EQ(fake.data.files[later], "}");
}

// One failure fails the whole read. A partial answer would make a key that could not be read look
// like one that was never stored.
TEST(ReadStoredData, FailuresOfTheFolderAnswerTheirText) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*set_up)(testing::FakeDataFolder&);
    std::string error;
  };
  const Case cases[] = {
      {"no folder", [](testing::FakeDataFolder& d) { d.location_error = "Cannot find the data folder: x"; },
       "Cannot find the data folder: x"},
      {"list", [](testing::FakeDataFolder& d) { d.list_error = "Cannot read folder /d: Permission denied"; },
       "Cannot read folder /d: Permission denied"},
      {"read",
       [](testing::FakeDataFolder& d) {
         // The file has to exist, or the read that is meant to fail would not be attempted.
         d.files["tarvik_print_job_history.json"] = "[]";
         d.read_errors["tarvik_print_job_history.json"] = "Cannot read /d/tarvik_print_job_history.json: I/O error";
       },
       "Cannot read /d/tarvik_print_job_history.json: I/O error"},
      // A broken file that cannot be moved must not be overwritten by the next write either.
      {"rename",
       [](testing::FakeDataFolder& d) {
         // The text must be broken JSON, since a healthy file is not renamed and the error would
         // not show.
         d.files["tarvik_print_job_history.json"] = "{";
         d.rename_error = "Cannot rename /d/tarvik_print_job_history.json: Read-only file system";
       },
       "Cannot rename /d/tarvik_print_job_history.json: Read-only file system"},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    c.set_up(fake.data);
    auto r = run(fake, "read_stored_data", Json::object());
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error(), c.error) << c.name;
  }
}

}  // namespace
}  // namespace tarvik::commands
