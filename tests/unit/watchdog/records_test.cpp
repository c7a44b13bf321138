/*
 * Checks how the viewer's command line is cut out of the settings bytes, where it follows the
 * first 32.
 */
#include "watchdog/records.h"

#include <gtest/gtest.h>

namespace ovra::watchdog {
namespace {

TEST(StoredCommandLine, EndsAtItsNulOrAfter245Bytes) {
  const std::string settings(32, 's');
  struct Case {
    std::string stored, expected;
  } cases[] = {
      {"", ""},
      {std::string("\0", 1), ""},
      {std::string("\"C:\\Ovra\\Ovra.exe\" /ir\0junk", 27), "\"C:\\Ovra\\Ovra.exe\" /ir"},
      {std::string(245, 'c'), std::string(245, 'c')},
      {std::string(300, 'c'), std::string(245, 'c')},
      {std::string(245, 'c') + std::string("\0", 1), std::string(245, 'c')},
  };
  for (const Case& c : cases) EXPECT_EQ(storedCommandLine(settings + c.stored), c.expected) << c.stored.size();
  // Twenty bytes end before offset 32, so there is nothing to read and the result is empty.
  EXPECT_EQ(storedCommandLine(std::string(20, 's')), "");
}

}  // namespace
}  // namespace ovra::watchdog
