#pragma once
// The viewer's window as the shell tests see it: every call recorded, repaints counted apart.

#include <array>
#include <string>
#include <vector>

#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell::testing {

class RecordingWindow : public ViewerWindow {
 public:
  void invalidate() override { ++invalidations; }
  void minimize() override { log("minimize"); }
  void close() override { log("close"); }
  void restore() override { log("restore"); }
  void place(int x, int y, int width, int height) override {
    placed = {x, y, width, height};
    log("place " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
        std::to_string(height));
  }
  void moveTo(int x, int y) override {
    moved = {x, y};
    log("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void captureMouse(bool on) override { captured = on; }
  void setCursor(int id) override { cursor = id; }
  uint32_t desktopColor() override { return desktop; }

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;  // all but the repaints and the capture, in order
  int invalidations = 0;
  std::array<int, 4> placed{};
  std::array<int, 2> moved{};
  bool captured = false;
  int cursor = 1;
  uint32_t desktop = 0;  // the desktop color it reports

 private:
  void log(std::string call) { calls.push_back(std::move(call)); }
};

}  // namespace ovra::viewer::shell::testing
