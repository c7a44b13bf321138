// Pictures in the viewer on the fake system: a picture under ZTree's bar is decoded and laid under
// the work area, its format and zoom show on the bottom line, the wheel zooms and a drag pans it,
// and the system loader runs with the heartbeat saying so.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/fake/fake_dib_factory.h"
#include "platform/fake/fake_heap.h"
#include "platform/fake/fake_picture_loader.h"
#include "key_presses.h"
#include "running_viewer.h"
#include "viewer/keys/command_executor.h"
#include "viewer/shell/mouse_input.h"
#include "viewer/shell/viewer_commands.h"

namespace ovra::viewer::shell {
namespace {

using namespace platform;

// A gray TGA of width x height (the viewer's own decoder).
std::string grayTga(int width, int height) {
  std::string f(18, '\0');
  f[2] = 3;
  f[12] = char(width & 0xFF);
  f[13] = char(width >> 8);
  f[14] = char(height & 0xFF);
  f[15] = char(height >> 8);
  f[16] = 8;
  return f + std::string(size_t(width) * height, '\x40');
}

// The picture fakes come first, so that they outlive the viewer.
struct PictureFakes {
  FakeHeap heap;
  FakeDibFactory dibs;
  FakePictureLoader pictures;
};

class PictureDisplay : public PictureFakes, public testing::RunningViewer {
 protected:
  void SetUp() override {
    os.heap = &heap;
    os.dibs = &dibs;
    os.pictures = &pictures;
    start();
  }
  void TearDown() override {
    RunningViewer::TearDown();
    EXPECT_EQ(heap.liveBlocks(), 0u);
  }

  // ZTree's bar on `path`, and the ticks that read it and show the file.
  void display(const std::string& path) {
    show(path);
    tick(3);
  }
  // Cells 1 to 8 of the upper bottom line: zoom, a rule cell, format.
  std::string zoomAndFormat() const {
    std::string text;
    for (int c = 1; c <= 8; ++c) text += char(v.screen.cells.row(v.screen.geometry.rows - 2)[c].character);
    return text;
  }
  std::string heartbeat() const { return files.readFile("C:\\Ovra\\Ovra.wdw"); }
};

TEST_F(PictureDisplay, APngIsLaidUnderTheWorkAreaAndZoomedByTheWheel) {
  std::ifstream png(std::string(OVRA_FIXTURES_DIR) + "/pngsuite/basn6a08.png", std::ios::binary);
  files.writeFile("C:\\data\\p.png", {std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()});
  display("C:\\data\\p.png");
  EXPECT_EQ(char(v.view.nature), 'G');
  ASSERT_TRUE(v.screen.mode.graphicView);
  EXPECT_EQ(v.screen.image.width, 32);
  EXPECT_TRUE(v.screen.image.keyedTransparency);
  const int areaWidth = v.screen.geometry.columns * v.screen.geometry.cellWidth;
  EXPECT_EQ(v.screen.image.offsetX, (areaWidth - 32) / 2);
  EXPECT_EQ(zoomAndFormat(), "100%\xC4PNG");

  onMouseMove(v, window, 100, 100, false);
  onMouseWheel(v, -120, false);
  tick(1);
  EXPECT_EQ(v.screen.image.width, 16);
  EXPECT_EQ(zoomAndFormat(), "\xC4" "50%\xC4PNG");

  // A text file next: no picture under the work area.
  files.writeFile("C:\\data\\t.txt", "text\r\n");
  display("C:\\data\\t.txt");
  EXPECT_FALSE(v.screen.mode.graphicView);
  EXPECT_EQ(v.screen.image.pixels, nullptr);
}

TEST_F(PictureDisplay, APictureWiderThanTheWindowIsPannedByDragAndKeysDirection) {
  files.writeFile("C:\\data\\wide.tga", grayTga(3000, 20));
  display("C:\\data\\wide.tga");
  ASSERT_TRUE(v.screen.mode.graphicView);
  const int placed = v.screen.image.offsetX;
  EXPECT_LT(placed, 0);
  // The picture follows the pointer to the left.
  const int y = 8 + 5 * v.screen.geometry.cellHeight;
  onLeftButtonDown(v, window, 300, y);
  onMouseMove(v, window, 200, y, true);
  onLeftButtonUp(v, window, 200, y);
  tick(1);
  EXPECT_EQ(v.screen.image.offsetX, placed - 100);
  EXPECT_EQ(v.screen.image.offsetY, v.picture.view.panY);  // lower than the work area: not moved
}

TEST_F(PictureDisplay, KeysZoomAndPanThePicture) {
  files.writeFile("C:\\data\\wide.tga", grayTga(3000, 20));
  display("C:\\data\\wide.tga");
  ViewerCommands commands{v, os, self, window};
  keys::CommandExecutor executor{commands, v.screen.redrawFlags};
  const int placed = v.picture.view.panX;
  // Right arrow (from ZTree): the picture's part to the right comes into view.
  EXPECT_EQ(executor.execute(0x27, keys::kClassCtrlFromZtree), keys::Performed::Acted);
  EXPECT_EQ(v.picture.view.panX, placed - 64);
  EXPECT_EQ(executor.execute(0x22, keys::kClassCtrlFromZtree), keys::Performed::Acted);  // PgDn
  EXPECT_EQ(images::zoomPercent(v.picture.view), 50u);
  ASSERT_EQ(v.screen.geometry.columns * v.screen.geometry.cellWidth, 375);
  EXPECT_EQ(v.picture.view.panX, -563);  // recentered: (375 - 1500) / 2 toward minus infinity
  EXPECT_EQ(executor.execute(0x21, keys::kClassCtrlFromZtree), keys::Performed::Acted);  // PgUp
  EXPECT_EQ(images::zoomPercent(v.picture.view), 100u);
}

// Every input that zooms a picture, and how it reaches the viewer.
enum class ZoomInput { Wheel, WheelFromZtree, PageKeys, PageKeysFromZtree, NumPadKeys };

// At either end of the zoom range a step further leaves the picture as it was: its zoom, and where
// it was panned to (no recentering).
TEST_F(PictureDisplay, AtEitherEndOfTheZoomRangeZoomingLeavesAPannedPictureWhereItIs) {
  files.writeFile("C:\\data\\wide.tga", grayTga(6000, 20));  // wider than the work area at 12 % too
  ViewerCommands commands{v, os, self, window};
  keys::CommandExecutor executor{commands, v.screen.redrawFlags};
  auto zoom = [&](ZoomInput input, bool in) {
    onMouseMove(v, window, 100, 100, false);  // the wheel acts over a field only
    switch (input) {
      case ZoomInput::Wheel: onMouseWheel(v, in ? 120 : -120, false); break;
      case ZoomInput::WheelFromZtree:
        executor.execute(in ? keys::kWheelUpCode : keys::kWheelDownCode, keys::kClassCtrlFromZtree);
        break;
      case ZoomInput::PageKeys: testing::pressKey(v, executor, in ? 0x21 : 0x22, keys::kShiftCtrl); break;
      case ZoomInput::PageKeysFromZtree: executor.execute(in ? 0x21 : 0x22, keys::kClassCtrlFromZtree); break;
      case ZoomInput::NumPadKeys: testing::pressKey(v, executor, in ? 0x6B : 0x6D, keys::kShiftCtrl); break;
    }
  };
  for (const bool in : {true, false}) {
    for (const ZoomInput input : {ZoomInput::Wheel, ZoomInput::WheelFromZtree, ZoomInput::PageKeys,
                                  ZoomInput::PageKeysFromZtree, ZoomInput::NumPadKeys}) {
      const std::string where = std::string(in ? "in at 100 %, " : "out at 12 %, ") + "input " +
                                std::to_string(int(input));
      display("C:\\data\\wide.tga");
      ASSERT_TRUE(v.screen.mode.graphicView);
      if (!in)
        for (int level = 0; level < images::kDeepestZoomLevel; ++level) zoom(input, false);
      ASSERT_EQ(images::zoomPercent(v.picture.view), in ? 100u : 12u) << where;
      ASSERT_EQ(executor.execute(0x27, keys::kClassCtrlFromZtree), keys::Performed::Acted);  // panned
      tick(1);
      const images::PictureView panned = v.picture.view;
      zoom(input, in);
      tick(1);
      EXPECT_EQ(images::zoomPercent(v.picture.view), in ? 100u : 12u) << where;
      EXPECT_EQ(v.picture.view.panX, panned.panX) << where;
      EXPECT_EQ(v.picture.view.panY, panned.panY) << where;
      EXPECT_EQ(v.screen.image.offsetX, panned.panX) << where;
    }
  }
}

TEST_F(PictureDisplay, TheSystemLoaderRunsWithTheHeartbeatBusy) {
  files.writeFile("C:\\data\\a.gif", "GIF89a\x02\x00\x01\x00");
  pictures.addPicture(u"C:\\data\\a.gif", 2, 1, {0xFF102030, 0x00000000});
  std::string during;
  pictures.onLoad([&] { during = heartbeat(); });
  display("C:\\data\\a.gif");
  ASSERT_GE(during.size(), 12u);
  EXPECT_EQ(during[2], '1');
  EXPECT_EQ(during.substr(12), std::string("C:\\data\\a.gif") + '\0');
  EXPECT_EQ(heartbeat()[2], '0');
  EXPECT_EQ(char(v.view.nature), 'G');
  EXPECT_EQ(zoomAndFormat(), "100%\xC4GIF");

  // A picture the system loader cannot load is shown as Dump; the heartbeat is idle again.
  files.writeFile("C:\\data\\broken.jpg", "\xFF\xD8\xFF\xE0 not really");
  display("C:\\data\\broken.jpg");
  EXPECT_EQ(char(v.view.nature), 'D');
  EXPECT_EQ(heartbeat()[2], '0');
  EXPECT_EQ(pictures.loads(), 2);
}

}  // namespace
}  // namespace ovra::viewer::shell
