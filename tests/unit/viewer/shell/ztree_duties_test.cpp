// The ZTree link's duties in the viewer's tick, on the fake system: the claim within four ticks,
// the quit with ZTree, the F3 notice and the window placed beside ZTree.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/fake_os.h"
#include "viewer/shell/activation.h"
#include "viewer/shell/control_line_state.h"
#include "viewer/shell/mouse_input.h"
#include "viewer/shell/shutdown.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/viewer_commands.h"
#include "recording_window.h"
#include "viewer/shell/ztree_duties.h"

namespace ovra::viewer::shell {
namespace {

using testing::RecordingWindow;
using namespace platform;

constexpr WindowHandle kViewer = 0x10, kZtree = 0x20;

struct LinkedViewer : FakeOs {
  Viewer v;
  RecordingWindow window;
  screen::ScreenPainters painters;
  ViewerCommands commands{v, os, self, window};
  keys::CommandExecutor executor{commands, v.screen.redrawFlags};
  uint16_t sequence = 1;

  explicit LinkedViewer(const char* commandLine = "C:\\Ovra\\Ovra.exe") : FakeOs(0) {
    std::filesystem::create_directories(files.hostPath("C:\\Ovra"));
    std::filesystem::create_directories(files.hostPath("c:\\zt"));
    self.resources[kWatchdogResource] = "watchdog";
    files.writeFile("c:\\zt\\zbar.dat", ztree::writeZbarRecord({}));
    desktop.add(kViewer, "GDIwindow", "Ovra", 1).rect = {470, 0, 859, 250};
    desktop.add(kZtree, "ConsoleWindowClass", "ZTreeWin", 20).rect = {0, 0, 800, 600};
    processes.add(20, "C:\\ZT\\ztw.exe");
    desktop.cursor = {1000, 700};
    EXPECT_EQ(StartViewer(v, os, self, commandLine, 0), std::nullopt);
    v.placement.viewerWindow = kViewer;
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) TimerTick(v, os, window, painters, &executor);
  }
  // ZTree's next record: a command, or a key it passes ("^" or "~" with the key's code).
  void ztreeWrites(uint8_t command, uint8_t argument = '-') {
    ztree::ZbarFields f;
    f.sequence = sequence++;
    f.ztreeWindow = kZtree;
    f.command = command;
    f.argument = argument;
    files.writeFile("c:\\zt\\zbar.dat", ztree::writeZbarRecord(f));
  }
  // ZTree in front, showing a file in its view mode.
  void ztreeViews() {
    desktop.focus = kZtree;
    ztree::ZbarFields viewing;
    viewing.sequence = 5;
    viewing.ztreeWindow = kZtree;
    viewing.ztreeMode = 'v';
    files.writeFile("c:\\zt\\zbar.dat", ztree::writeZbarRecord(viewing));
  }
};

TEST(ZtreeDuties, TheFirstTickClaimsZtreeAndTheLinkEndsWithTheViewer) {
  LinkedViewer z;
  z.ticks(1);
  EXPECT_EQ(z.v.zbar.ztreeWindow, kZtree);
  EXPECT_TRUE(z.files.exists("c:\\zt\\ztr.flg"));
  ztree::ZbarFields acknowledged;
  acknowledged.sequence = 0xFFFF;
  acknowledged.ztreeWindow = kZtree;
  EXPECT_EQ(z.files.readFile("c:\\zt\\zbar.dat"), ztree::writeZbarRecord(acknowledged));
  z.ticks(1);
  EXPECT_EQ(z.files.readFile("c:\\zt\\ztr.flg"), "0");  // the mouse is not over ZTree
  ShutdownViewer(z.v, z.os);
  EXPECT_FALSE(z.files.exists("c:\\zt\\ztr.flg"));
}

TEST(ZtreeDuties, QuitWithZtreeClosesTheViewerWhenZtreeCloses) {
  for (const char* commandLine : {"C:\\Ovra\\Ovra.exe /qz", "C:\\Ovra\\Ovra.exe"}) {
    LinkedViewer z(commandLine);
    z.ticks(2);
    z.desktop.close(kZtree);
    z.ticks(1);
    EXPECT_EQ(z.window.count("close"), std::string(commandLine).find("/qz") != std::string::npos ? 1 : 0) << commandLine;
    EXPECT_FALSE(z.files.exists("c:\\zt\\ztr.flg"));
  }
}

// ZTree's quit record ends the viewer only while quit-with-ZTree is requested (remote mode); once a
// claim armed it, the viewer goes with ZTree's window instead and the record is shown like "@".
TEST(ZtreeDuties, QuitRecordEndsTheViewerOnlyWhenRequested) {
  for (const char* commandLine : {"C:\\Ovra\\Ovra.exe /rmCC /zdc:\\zt\\", "C:\\Ovra\\Ovra.exe /qz"}) {
    LinkedViewer z(commandLine);
    z.ticks(2);
    ztree::ZbarFields quit;
    quit.sequence = 9;
    quit.ztreeWindow = kZtree;
    quit.command = ztree::kCommandQuit;
    z.files.writeFile("c:\\zt\\zbar.dat", ztree::writeZbarRecord(quit));
    z.ticks(1);
    const bool remote = std::string(commandLine).find("/rm") != std::string::npos;
    EXPECT_EQ(z.window.count("close"), remote ? 1 : 0) << commandLine;
    EXPECT_EQ(z.v.ztreeClaim.quitWithZtree, ztree::QuitWithZtree::Armed) << commandLine;
  }
}

// ZTree's "y" record (its list of the Y commands) opens the page that explains them; "h" opens
// nothing.
TEST(ZtreeDuties, ZtreesYListOpensTheTransformationsPage) {
  LinkedViewer z;
  z.ticks(1);
  const screen::PaneSlot& help = z.v.panes.slot(screen::SlotKind::Help);
  const auto transformationsShown = [&] {
    return help.open && help.page == &screen::pageRecord(screen::PageId::Transformations);
  };
  z.ztreeWrites(ztree::kCommandHold);
  z.ticks(1);
  EXPECT_FALSE(transformationsShown());
  z.ztreeWrites(ztree::kCommandYList);
  z.ticks(1);
  EXPECT_TRUE(transformationsShown());
}

// While a data entry is open, of the keys ZTree passes a "~" F4 (its Alt-F4) still closes the
// viewer; a "^" F4 is dropped and the entry stays.
TEST(ZtreeDuties, ZtreesAltF4ClosesTheViewerWhileAnEntryIsOpen) {
  for (const uint8_t command : {ztree::kCommandCtrlKey, ztree::kCommandAltKey}) {
    LinkedViewer z;
    z.ticks(1);
    z.ztreeWrites(ztree::kCommandCtrlKey, 0xDC);  // Sh/Ctrl-\ in ZTree: the View File entry
    z.ticks(1);
    ASSERT_TRUE(z.v.dataEntry.open);
    for (int i = 0; i < 20 && z.v.dataEntry.handshake != screen::kHandshakeTyping; ++i) z.ticks(1);
    z.ztreeWrites(command, 0x73);
    z.ticks(1);
    EXPECT_EQ(z.window.count("close"), command == ztree::kCommandAltKey ? 1 : 0) << command;
    EXPECT_TRUE(z.v.dataEntry.open) << command;
    ShutdownViewer(z.v, z.os);
  }
}

TEST(ZtreeDuties, TheNoticePostsF3ToZtree) {
  LinkedViewer z;
  z.ticks(1);
  ztree::notifyZtreeSoon(z.v.zbar, 2);
  z.ticks(1);
  EXPECT_TRUE(z.desktop.postedKeys.empty());
  z.ticks(1);
  ASSERT_EQ(z.desktop.postedKeys.size(), 1u);
  EXPECT_EQ(z.desktop.postedKeys[0].window, kZtree);
  EXPECT_EQ(z.desktop.postedKeys[0].virtualKey, kVkF3);
}

// ZTree in front and viewing: the fourth-tick check slides the viewer clear of ZTree's right edge
// and puts it on top; another program in front sends it to the bottom.
TEST(ZtreeDuties, TheViewerSlidesBesideAViewingZtree) {
  LinkedViewer z;
  z.ztreeViews();
  z.ticks(8);
  ASSERT_FALSE(z.desktop.placements.empty());
  const FakeDesktop::Placement last = z.desktop.placements.back();
  EXPECT_EQ(last.order, ZOrder::Topmost);
  EXPECT_EQ(last.x, 800);
  z.desktop.focus = 0x99;
  z.desktop.focusKnown = false;  // a failed question changes nothing
  z.ticks(8);
  EXPECT_EQ(z.desktop.placements.back().order, ZOrder::Topmost);
  z.desktop.focusKnown = true;
  z.ticks(5);  // the next check asks, the tick after it places
  EXPECT_EQ(z.desktop.placements.back().order, ZOrder::Bottom);
}

// Over the window's edge and its resize corner the cursor says whether the window can be moved or
// resized, as a drag then finds it: the circle with a slash while a slide really holds the window
// aside, the four arrows and the corner's double arrow while it stands at the user's place. A
// slide that sliding turned off (/ns) never applied holds nothing; a window left aside while
// another program is in front stays held, however ZTree's window moved meanwhile.
TEST(ZtreeDuties, TheMoveCursorFollowsTheRealSlide) {
  const struct {
    const char* commandLine;
    bool ztreeMovesAway;  // with another program in front after the slide
    bool heldAside;
  } cases[] = {
      {"C:\\Ovra\\Ovra.exe", false, true},
      {"C:\\Ovra\\Ovra.exe /ns", false, false},
      {"C:\\Ovra\\Ovra.exe", true, true},
  };
  for (const auto& c : cases) {
    LinkedViewer z(c.commandLine);
    const screen::ScreenGeometry& g = z.v.screen.geometry;
    Rect& viewer = z.desktop.window(kViewer).rect;  // where the viewer is, of its laid-out size
    viewer = {470, 0, 470 + g.width, g.height};
    z.ztreeViews();
    z.ticks(8);
    if (c.ztreeMovesAway) {
      z.desktop.focus = 0x99;
      z.desktop.window(kZtree).rect = {0, 0, 100, 600};  // no longer under the viewer
      z.ticks(8);
    }
    const std::string where = std::string(c.commandLine) + (c.ztreeMovesAway ? ", ZTree moved away" : "");
    z.desktop.cursor = {viewer.right - 3, viewer.bottom - 3};
    z.ticks(1);
    EXPECT_EQ(z.window.cursor, c.heldAside ? 3 : 13) << where;
    z.desktop.cursor = {viewer.left, viewer.top + 100};
    z.ticks(1);
    EXPECT_EQ(z.window.cursor, c.heldAside ? 3 : 6) << where;
    onLeftButtonDown(z.v, z.window, 0, 100);
    EXPECT_EQ(onMouseMove(z.v, z.window, 30, 100, true).windowChanged, !c.heldAside) << where;
    onLeftButtonUp(z.v, z.window, 30, 100);
    ShutdownViewer(z.v, z.os);
  }
}

// A click activates the viewer: its focus field turns red while it holds the focus; with focus
// redirection on, the release hands the focus back to ZTree and the field is drawn as the line again.
TEST(ZtreeDuties, TheFocusFieldIsRedWhileAClickHoldsTheFocus) {
  for (const bool redirection : {true, false}) {
    LinkedViewer z;
    z.ticks(2);
    ASSERT_EQ(z.v.zbar.ztreeWindow, kZtree);
    z.v.settings.focusRedirection = redirection;
    EXPECT_FALSE(controlLineInputsOf(z.v, z.os).focusAfterClick);
    onActivate(z.v.window, z.v.placement.viewerHasFocus, Activation::ClickActive, redirection, true,
               z.v.screen.redrawFlags);
    EXPECT_TRUE(controlLineInputsOf(z.v, z.os).focusAfterClick);
    onLeftButtonDown(z.v, z.window, 100, 100);
    const MouseResult released = onLeftButtonUp(z.v, z.window, 100, 100);
    EXPECT_EQ(released.focusZtree, redirection);
    z.v.screen.redrawFlags = 0;
    if (released.focusZtree) focusZtree(z.v, z.os);
    EXPECT_EQ(controlLineInputsOf(z.v, z.os).focusAfterClick, !redirection) << redirection;
    if (redirection) {
      EXPECT_EQ(z.desktop.foregroundCalls.back(), kZtree);
      EXPECT_TRUE(z.v.screen.redrawFlags & screen::kRedrawTopLines);
    }
    onActivate(z.v.window, z.v.placement.viewerHasFocus, Activation::Inactive, redirection, true,
               z.v.screen.redrawFlags);
    EXPECT_FALSE(controlLineInputsOf(z.v, z.os).focusAfterClick);
    ShutdownViewer(z.v, z.os);
  }
}

}  // namespace
}  // namespace ovra::viewer::shell
