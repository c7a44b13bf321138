#pragma once
// A viewer on the fake system for the shell tests: its program in C:\Ovra, the files it shows in
// C:\data, started by start() (after the test's own preparation), shut down after the test, and
// stepped a 10 ms tick at a time.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fake/fake_os.h"
#include "recording_window.h"
#include "viewer/keys/command_executor.h"
#include "viewer/shell/shutdown.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/viewer_painters.h"
#include "viewer/ztree/zbar_record.h"

namespace ovra::viewer::shell::testing {

// Remote mode with C: mapped to itself: the viewer follows its own zbar.dat without a ZTree window.
constexpr char kRemoteViewer[] = "C:\\Ovra\\Ovra.exe /rmCC";
constexpr char kOwnZbar[] = "C:\\Ovra\\zbar.dat";

class RunningViewer : public ::testing::Test, public platform::FakeOs {
 protected:
  Viewer v;
  RecordingWindow window;
  ViewerPainters painters{v, os};
  uint16_t sequence = 1;

  RunningViewer() {
    std::filesystem::create_directories(files.hostPath("C:\\Ovra"));
    std::filesystem::create_directories(files.hostPath("C:\\data"));
  }
  void start(const char* commandLine = kRemoteViewer) {
    ASSERT_EQ(StartViewer(v, os, self, commandLine, 0), std::nullopt);
  }
  void TearDown() override { ShutdownViewer(v, os); }

  // `commands` runs the keys the tick takes; without it they are dropped.
  void tick(int count, keys::CommandExecutor* commands = nullptr) {
    for (int i = 0; i < count; ++i) {
      clock.advance(10);
      TimerTick(v, os, window, painters, commands);
    }
  }
  // ZTree's bar on a file: the next record of the followed zbar.dat, to be written by show().
  ztree::ZbarFields onFile(const std::string& path, uint8_t command = ztree::kCommandShow) {
    ztree::ZbarFields fields;
    fields.sequence = sequence++;
    fields.command = command;
    fields.entryKind = ztree::kEntryFile;
    fields.path = path;
    return fields;
  }
  std::string show(const ztree::ZbarFields& fields) {
    const std::string record = ztree::writeZbarRecord(fields);
    files.writeFile(kOwnZbar, record);
    return record;
  }
  void show(const std::string& path, uint8_t command = ztree::kCommandShow) { show(onFile(path, command)); }
};

}  // namespace ovra::viewer::shell::testing
