#include "viewer/settings/settings_record.h"

#include <gtest/gtest.h>

namespace ovra::viewer::settings {
namespace {

std::string textPart(const SettingsRecord& r) { return std::string(r.bytes.begin() + 16, r.bytes.end()); }

TEST(SettingsRecord, TemplateBytes) {
  const SettingsRecord r = defaultSettingsRecord();
  const uint8_t placement[16] = {0xD6, 0x01, 0, 0, 0x4B, 0, 0x28, 0, 0xD6, 0x01, 0, 0, 0x64, 0, 0x28, 0};
  EXPECT_TRUE(std::equal(placement, placement + 16, r.bytes.begin()));
  EXPECT_EQ(textPart(r), "VM0512o#--115200");
}

// A first run closed at once: only bytes 0..15, 24 and 25 of the template reach the file.
TEST(SettingsRecord, FirstRunRefreshWritesTheLiveState) {
  SettingsRecord r = defaultSettingsRecord();
  refreshSettings(r, SettingsValues{});
  EXPECT_EQ(textPart(r), "Vm0512o!--000000");
}

TEST(SettingsRecord, ApplyStopsAtTheFirstFieldOutOfRange) {
  struct Case {
    int word;
    int16_t value;
    SettingsField refused;
  } cases[] = {
      {0, 1600, SettingsField::All},         {0, 1601, SettingsField::X},
      {0, -1607, SettingsField::All},        {0, -1608, SettingsField::X},
      {1, 1200, SettingsField::All},         {1, -1500, SettingsField::Y},
      {2, 201, SettingsField::Columns},      {3, 125, SettingsField::Rows},
      {3, -1, SettingsField::Rows},          {4, 1700, SettingsField::AlternateX},
      {6, 300, SettingsField::AlternateColumns},
  };
  for (const auto& c : cases) {
    SettingsRecord r = defaultSettingsRecord();
    r.setWord(0, 100);
    r.setWord(1, 50);
    r.setWord(c.word, c.value);
    SettingsValues live;
    EXPECT_EQ(applySettings(r, live), c.refused) << c.word << "=" << c.value;
    // Fields before the refused one are applied.
    EXPECT_EQ(live.x, c.refused > SettingsField::X ? r.word(0) : 470) << c.word << "=" << c.value;
  }
}

TEST(SettingsRecord, ApplyDecodesTheTextFields) {
  SettingsRecord r = defaultSettingsRecord();
  std::string text = "CM1220a$s-009600";
  std::copy(text.begin(), text.end(), r.bytes.begin() + 16);
  SettingsValues live;
  ASSERT_EQ(applySettings(r, live), SettingsField::All);
  EXPECT_TRUE(live.focusRedirection);
  EXPECT_EQ(live.font, "1220");
  EXPECT_TRUE(live.ansiCharset);
  EXPECT_EQ(live.scheme, 3);
  EXPECT_EQ(live.baud, 9600u);
}

// Unknown font codes and baud rates fall back and are written back; color 0x21 and other bytes
// keep the scheme in force; anything but 'M' leaves focus redirection as it is.
TEST(SettingsRecord, ApplyFallbacks) {
  SettingsRecord r = defaultSettingsRecord();
  std::string text = "Vx0513o!--000000";
  std::copy(text.begin(), text.end(), r.bytes.begin() + 16);
  SettingsValues live;
  live.scheme = 2;
  live.focusRedirection = true;
  ASSERT_EQ(applySettings(r, live), SettingsField::All);
  EXPECT_EQ(live.font, "0512");
  EXPECT_EQ(live.scheme, 2);
  EXPECT_TRUE(live.focusRedirection);
  EXPECT_EQ(live.baud, 115200u);
  EXPECT_EQ(textPart(r), "Vx0512o!--115200");
}

// Until the COM port commands are built, a stored 'C' starts in View mode and is saved back as it
// was read; any other byte is saved as 'V'.
TEST(SettingsRecord, AStoredComModeStartsInViewModeAndIsKept) {
  for (const char mode : {'C', 'V', 'x'}) {
    SettingsRecord r = defaultSettingsRecord();
    r.bytes[16] = uint8_t(mode);
    SettingsValues live;
    ASSERT_EQ(applySettings(r, live), SettingsField::All);
    EXPECT_FALSE(live.comMode) << mode;
    refreshSettings(r, live);
    EXPECT_EQ(r.bytes[16], mode == 'C' ? 'C' : 'V') << mode;
  }
}

TEST(SettingsRecord, RefreshLimitsTheBaudAndSwapTwiceRestores) {
  SettingsRecord r = defaultSettingsRecord();
  SettingsValues live;
  live.baudInUse = true;
  live.baud = 300;
  live.scheme = 1;
  refreshSettings(r, live);
  EXPECT_EQ(textPart(r), "Vm0512o\"--000300");
  const SettingsRecord before = r;
  swapPlacements(r);
  EXPECT_EQ(r.word(2), 100);
  EXPECT_EQ(r.word(6), 75);
  swapPlacements(r);
  EXPECT_EQ(r.bytes, before.bytes);
}

}  // namespace
}  // namespace ovra::viewer::settings
