// ovra_screenshot FOLDER OUT.ppm [--at WINFOLDER] [--args SWITCHES] [--record FILE]... [--active]
//                 [--clicked] [--page TITLE]...:
// starts a viewer on the fake system as Ovra.exe starts in FOLDER (every file of FOLDER, such as
// Ovra.ovf, Ovra.ini or Ovra.clr, copied into the program folder: C:\Ovra\, or the Windows folder
// WINFOLDER with its closing backslash) with SWITCHES after the program on its command line, ticks
// it until its painting settles (with --active as the window the system activated when it was
// shown, with --clicked as the window a click activated), then for each FILE in turn writes it
// (zbar.dat bytes) as the viewer's zbar.dat and ticks until the painting settles again; then each
// page named by --page (its title as it stands in its title bar, "About Ovra:") is opened in turn
// and the painting settles once more. It writes the window as a binary PPM: W x H, top row first, RGB.
// Nothing is drawn here: the pixels are the viewer's own frame buffer, painted by the viewer's own
// painters, which the real window gets through SetDIBitsToDevice. Exit code 1, with a message,
// when the viewer does not start or paint, or no page has the title.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/fake/fake_os.h"
#include "viewer/screen/pages.h"
#include "viewer/shell/activation.h"
#include "viewer/shell/pane_commands.h"
#include "viewer/shell/shutdown.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_painters.h"

namespace {

using namespace ovra;
namespace fs = std::filesystem;

constexpr char kDefaultProgramFolder[] = "C:\\Ovra\\";
constexpr int kMaxTicks = 1000;
constexpr int kSettledTicks = 20;  // ticks without a paint after which the frame is taken

// Counts the repaints the tick asks for; a close (no watchdog runs on the fake system) is ignored,
// the first paint comes long before the watchdog check.
struct PaintCounter : viewer::shell::ViewerWindow {
  void invalidate() override { ++paints; }
  void minimize() override {}
  void close() override {}
  void restore() override {}
  void place(int, int, int, int) override {}
  void moveTo(int, int) override {}
  void captureMouse(bool) override {}
  void setCursor(int) override {}
  uint32_t desktopColor() override { return 0; }
  int paints = 0;
};

std::string readHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool copyFolder(const fs::path& from, const std::string& folder, platform::FakeFileSystem& files) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(from, error))
    if (entry.is_regular_file()) files.writeFile(folder + entry.path().filename().string(), readHostFile(entry.path()));
  return !error;
}

// The frame buffer is bottom-up 0xAARRGGBB; the picture is top-down RGB.
bool writePpm(const std::string& path, const viewer::screen::Screen& screen) {
  const int width = screen.geometry.width, height = screen.geometry.height;
  std::vector<char> rgb;
  rgb.reserve(size_t(width) * size_t(height) * 3);
  for (int y = height - 1; y >= 0; --y) {
    const uint32_t* row = screen.frameBuffer.pixels() + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x)
      for (const int shift : {16, 8, 0}) rgb.push_back(char(row[x] >> shift));
  }
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  out.write(rgb.data(), std::streamsize(rgb.size()));
  return bool(out);
}

// The page whose title bar ends with `title`.
std::optional<viewer::screen::PageId> pageTitled(const std::string& title) {
  for (int i = 0; i < viewer::screen::kPageCount; ++i) {
    const auto id = viewer::screen::PageId(i);
    if (viewer::screen::pageRecord(id).title == title) return id;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = kDefaultProgramFolder, switches;
  std::vector<std::string> records;
  std::optional<viewer::shell::Activation> activation;
  std::vector<viewer::screen::PageId> pages;
  bool usage = argc < 3;
  for (int i = 3; !usage && i < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--active" || option == "--clicked") {
      activation = option == "--active" ? viewer::shell::Activation::Active : viewer::shell::Activation::ClickActive;
      --i;
    } else if (i + 1 == argc) usage = true;
    else if (option == "--at") folder = argv[i + 1];
    else if (option == "--args") switches = argv[i + 1];
    else if (option == "--record") records.push_back(argv[i + 1]);
    else if (option == "--page") {
      const std::optional<viewer::screen::PageId> page = pageTitled(argv[i + 1]);
      if (!page) {
        std::fprintf(stderr, "no page is titled \"%s\"\n", argv[i + 1]);
        return 1;
      }
      pages.push_back(*page);
    } else usage = true;
  }
  if (usage) {
    std::fprintf(stderr, "usage: ovra_screenshot FOLDER OUT.ppm [--at WINFOLDER] [--args SWITCHES] [--record FILE]... "
                         "[--active | --clicked] [--page TITLE]...\n");
    return 2;
  }
  platform::FakeOs fake{0};
  auto [files, clock, os, self] = std::tie(fake.files, fake.clock, fake.os, fake.self);  // references
  self.path = folder + kViewerProgram;
  fs::create_directories(files.hostPath(folder));
  if (!copyFolder(argv[1], folder, files)) {
    std::fprintf(stderr, "cannot read the folder %s\n", argv[1]);
    return 1;
  }

  viewer::shell::Viewer viewer;
  if (const auto failed = viewer::shell::StartViewer(viewer, os, self, self.path + " " + switches, 0)) {
    std::fprintf(stderr, "the viewer did not start: fail.dat says %s", files.readFile(folder + "fail.dat").c_str());
    return 1;
  }
  if (activation)
    viewer::shell::onActivate(viewer.window, viewer.placement.viewerHasFocus, *activation,
                              viewer.settings.focusRedirection, false, viewer.screen.redrawFlags);
  PaintCounter window;
  viewer::shell::ViewerPainters painters{viewer, os};
  viewer::shell::ViewerCommands commands{viewer, os, self, window};
  viewer::keys::CommandExecutor executor{commands, viewer.screen.redrawFlags};
  const auto settle = [&] {
    for (int tick = 0, quiet = 0; tick < kMaxTicks && quiet < kSettledTicks; ++tick) {
      const int paints = window.paints;
      clock.advance(10);
      viewer::shell::TimerTick(viewer, os, window, painters, &executor);
      quiet = window.paints > paints || window.paints == 0 ? 0 : quiet + 1;
    }
  };
  settle();
  for (const std::string& record : records) {
    files.writeFile(folder + viewer::shell::kZbarFile, readHostFile(record));
    settle();
  }
  for (const viewer::screen::PageId page : pages) viewer::shell::openPage(viewer, page);
  if (!pages.empty()) settle();
  const bool written = window.paints > 0 && writePpm(argv[2], viewer.screen);
  viewer::shell::ShutdownViewer(viewer, os);
  if (!written) {
    std::fprintf(stderr, window.paints ? "cannot write %s\n" : "the viewer did not paint\n", argv[2]);
    return 1;
  }
  return 0;
}
