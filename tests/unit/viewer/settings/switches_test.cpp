/*
 * Checks how scanSwitches reads a raw command line, program name included, into a Switches value.
 * Path text comes back in lower case with one closing backslash, lists come back without their
 * commas, and a switch that is absent leaves its default. The tests share no state, so their order
 * doesn't matter.
 */
#include "viewer/settings/switches.h"

#include <gtest/gtest.h>

namespace ovra::viewer::settings {
namespace {

TEST(ScanSwitches, ZtreeDirectory) {
  struct Case {
    const char* line;
    const char* dir;
    bool noSlide;
  } cases[] = {
      {"Ovra.exe /ZD\"C:\\Program Files\\ZTree\" /ns", "c:\\program files\\ztree\\", true},
      {"Ovra.exe /zdD:\\Tools\\ZTW", "d:\\tools\\ztw\\", false},
      {"Ovra.exe /zdD:\\Tools\\ZTW\\ /qz", "d:\\tools\\ztw\\", false},
      {"Ovra.exe /zdC:\\a/ns", "c:\\a\\", true},  // a '/' ends the value and is scanned itself
      {"Ovra.exe /zd\"C:\\x y\"z w", "c:\\x yz\\", false},
      {"Ovra.exe", "", false},
  };
  for (const auto& c : cases) {
    const Switches s = scanSwitches(c.line);
    EXPECT_EQ(s.ztreeDirectory, c.dir) << c.line;
    EXPECT_EQ(s.noSlide, c.noSlide) << c.line;
  }
}

TEST(ScanSwitches, ListsAndFlags) {
  const Switches s = scanSwitches("\"C:\\Ovra\\Ovra.exe\" /rmcv,dw,zc /CA1,3 /ir /NB /mi /pu /xx /q");
  // The drive letters are upper-cased and joined, so "cv,dw,zc" becomes three pairs in one string
  // of six.
  EXPECT_EQ(s.driveRemap, "CVDWZC");
  EXPECT_EQ(s.comPorts, "13");
  EXPECT_EQ(s.quitWithZtree, QuitWithZtree::Requested);  // /rm implies it
  EXPECT_EQ(s.renameDamagedImages, '-');
  EXPECT_TRUE(s.noBackZOrder);
  EXPECT_TRUE(s.startMinimized);
  EXPECT_TRUE(s.priorityUp);
  EXPECT_FALSE(s.noSlide);

  const Switches none = scanSwitches("Ovra.exe /x /ab");
  EXPECT_EQ(none.quitWithZtree, QuitWithZtree::Off);
  EXPECT_EQ(none.renameDamagedImages, '=');
  EXPECT_EQ(none.comPorts, "");
}

TEST(ScanSwitches, LimitsOfValuesAndOfTheScan) {
  // Sixteen of the 26 letters are kept, A to P; the port list below keeps eight of its ten digits.
  EXPECT_EQ(scanSwitches("o /rmabcdefghijklmnopqrstuvwxyz").driveRemap, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(scanSwitches("o /ca1234567890").comPorts, "12345678");
  EXPECT_EQ(scanSwitches("o /ca12/ns").comPorts, "12/ns");  // only a space ends the port list
  // One character decides: here the 's' of "/ns" is at index 245, in `near` at 244, the last of
  // 245 characters.
  const std::string far = std::string(242, 'p') + " /ns";
  EXPECT_FALSE(scanSwitches(far).noSlide);  // the switch starts beyond the 245 characters
  const std::string near = std::string(241, 'p') + " /ns";
  EXPECT_TRUE(scanSwitches(near).noSlide);
}

}  // namespace
}  // namespace ovra::viewer::settings
