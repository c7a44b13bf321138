/*
 * Checks where the mark lands when a damaged picture's path is turned into its new name.
 */
#include "watchdog/damaged_name.h"

#include <gtest/gtest.h>

namespace ovra::watchdog {
namespace {

// The mark and a period of its own go in before the last period of the file name, or at the end if
// it has none; the old period stays, so "name." keeps its final one.
TEST(DamagedName, MarkGoesBeforeTheExtensionOfTheFileName) {
  struct Case {
    std::u16string path, marked;
  } cases[] = {
      {u"C:\\pics\\photo.jpg", u"C:\\pics\\photo.\u00BA.jpg"},
      {u"C:\\pics\\photo", u"C:\\pics\\photo.\u00BA"},
      {u"C:\\a.b\\file", u"C:\\a.b\\file.\u00BA"},  // a period in a folder name is no extension
      {u"C:\\pics\\archive.tar.gz", u"C:\\pics\\archive.tar.\u00BA.gz"},
      {u"C:\\pics\\.png", u"C:\\pics\\.\u00BA.png"},
      {u"C:\\pics\\name.", u"C:\\pics\\name.\u00BA."},
      {u"photo.jpg", u"photo.\u00BA.jpg"},
      {u"C:\\\u0424\u043E\u0442\u043E\\\u65E5\u672C.png", u"C:\\\u0424\u043E\u0442\u043E\\\u65E5\u672C.\u00BA.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(damagedName(c.path), c.marked);
}

}  // namespace
}  // namespace ovra::watchdog
