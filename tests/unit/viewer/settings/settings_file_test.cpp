/*
 * Runs the settings file through its life on a fake file system: loading at start, rewriting while
 * the program runs, reading again and saving at shutdown. The file is a 32-byte record, optionally
 * followed by the command line that the start stores there. Rewriting replaces the record and
 * leaves the command line, while shutdown cuts the file back to the record alone. Both writing
 * paths first bring the record up to date from the live values.
 */
#include "viewer/settings/settings_file.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_file_system.h"

namespace ovra::viewer::settings {
namespace {

using platform::FakeFileSystem;

// Built from the iterator range, so the zero bytes inside the record are compared too.
std::string bytesOf(const SettingsRecord& r) { return std::string(r.bytes.begin(), r.bytes.end()); }

TEST(SettingsFile, StartWithoutFileKeepsTheDefaults) {
  FakeFileSystem fs;
  SettingsRecord r = defaultSettingsRecord();
  EXPECT_EQ(loadSettingsAtStart(fs, "Ovra.ini", "Ovra.exe", r), SettingsAtStart::Missing);
  EXPECT_FALSE(fs.exists("Ovra.ini"));
  EXPECT_EQ(bytesOf(r), bytesOf(defaultSettingsRecord()));
}

TEST(SettingsFile, ShortFileIsDeleted) {
  FakeFileSystem fs;
  // One byte less than a record, the longest file that still counts as too short.
  fs.writeFile("Ovra.ini", std::string(31, 'x'));
  SettingsRecord r;
  EXPECT_EQ(loadSettingsAtStart(fs, "Ovra.ini", "Ovra.exe", r), SettingsAtStart::TooShort);
  EXPECT_FALSE(fs.exists("Ovra.ini"));
}

// The command line follows the record with its NUL; a longer one than 245 bytes is cut without NUL.
TEST(SettingsFile, StartStoresTheCommandLine) {
  const std::string record(32, 'r');
  // The limit of 245 bytes includes the NUL: 244 characters still get one, 300 are cut to 245 and
  // get none. The old tail of 'o' bytes ensures that a NUL found there was written by the load.
  struct Case {
    std::string commandLine, stored;
  } cases[] = {
      {"\"C:\\Ovra\\Ovra.exe\" /ns", std::string("\"C:\\Ovra\\Ovra.exe\" /ns") + '\0'},
      {std::string(300, 'c'), std::string(245, 'c')},
      {std::string(244, 'c'), std::string(244, 'c') + '\0'},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs;
    fs.writeFile("Ovra.ini", record + std::string(400, 'o'));
    SettingsRecord r;
    ASSERT_EQ(loadSettingsAtStart(fs, "Ovra.ini", c.commandLine, r), SettingsAtStart::Loaded);
    EXPECT_EQ(bytesOf(r), record);
    EXPECT_EQ(fs.readFile("Ovra.ini").substr(32, c.stored.size()), c.stored);
  }
}

TEST(SettingsFile, WriteOnlyOverAnExistingFileAndKeepsTheCommandLine) {
  FakeFileSystem fs;
  SettingsRecord r = defaultSettingsRecord();
  EXPECT_FALSE(writeSettingsFile(fs, "Ovra.ini", r, SettingsValues{}));
  EXPECT_FALSE(fs.exists("Ovra.ini"));

  fs.writeFile("Ovra.ini", std::string(32, 'x') + "Ovra.exe /qz" + '\0');
  ASSERT_TRUE(writeSettingsFile(fs, "Ovra.ini", r, SettingsValues{}));
  EXPECT_EQ(fs.readFile("Ovra.ini"), bytesOf(r) + "Ovra.exe /qz" + '\0');
  // The default text VM0512o#--115200 has taken the live values: 'M' became 'm', '#' became '!'
  // and the baud digits became zeros.
  EXPECT_EQ(fs.readFile("Ovra.ini").substr(16, 16), "Vm0512o!--000000");
}

TEST(SettingsFile, ShutdownLeavesExactlyTheRecord) {
  // Unlike writeSettingsFile, the shutdown save also creates a file that does not exist.
  for (const bool existed : {false, true}) {
    FakeFileSystem fs;
    if (existed) fs.writeFile("Ovra.ini", std::string(32, 'x') + "Ovra.exe" + '\0');
    SettingsRecord r = defaultSettingsRecord();
    ASSERT_TRUE(saveSettingsAtShutdown(fs, "Ovra.ini", r, SettingsValues{}));
    const std::string file = fs.readFile("Ovra.ini");
    ASSERT_EQ(file.size(), 32u);
    EXPECT_EQ(file.substr(16), "Vm0512o!--000000");
  }
}

TEST(SettingsFile, ReadAgainLeavesTheRecordWhenTheFileIsShort) {
  FakeFileSystem fs;
  SettingsRecord r = defaultSettingsRecord();
  fs.writeFile("Ovra.ini", "short");
  EXPECT_FALSE(readSettingsFile(fs, "Ovra.ini", r));
  EXPECT_EQ(bytesOf(r), bytesOf(defaultSettingsRecord()));
  // Exactly 32 bytes are enough, and their content is not judged here; range checks belong to
  // applySettings.
  fs.writeFile("Ovra.ini", std::string(32, 'z'));
  EXPECT_TRUE(readSettingsFile(fs, "Ovra.ini", r));
  EXPECT_EQ(bytesOf(r), std::string(32, 'z'));
}

}  // namespace
}  // namespace ovra::viewer::settings
