#pragma once
// The viewer's whole state: one record per subsystem, each owned by that subsystem's code. A test
// builds a Viewer on the fake system, starts it, ticks it and looks at its cells, pixels and files.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/timer.h"
#include "viewer/images/picture_loading.h"
#include "viewer/screen/data_entry.h"
#include "viewer/screen/panes.h"
#include "viewer/screen/screen.h"
#include "viewer/shell/heartbeat.h"
#include "viewer/keys/keyboard_state.h"
#include "viewer/shell/program_directory.h"
#include "viewer/settings/settings_record.h"
#include "viewer/settings/switches.h"
#include "viewer/shell/window_state.h"
#include "viewer/sound/sound_request.h"
#include "viewer/transform/running_command.h"
#include "viewer/viewing/auto_refresh.h"
#include "viewer/viewing/file_view_state.h"
#include "viewer/viewing/selected_file_crc.h"
#include "viewer/ztree/placement.h"
#include "viewer/ztree/zbar_link.h"
#include "viewer/ztree/ztree_claim.h"

namespace ovra::viewer::shell {

using viewer::OsFamily;


// Counters of the tick (each counts ticks, never milliseconds).
struct TickState {
  int idleCheckCountdown = 50;  // first liveness check after 51 idle ticks, then every 21
  int minimizeCountdown = 0;    // 4 with /mi
  int blinkCounter = 1;         // cycle of 70: the data-entry cursor shows while above 20
  bool exitRequested = false;
};

struct Viewer {
  ProgramDirectory directory;
  OsFamily osFamily = OsFamily::NtOther;
  settings::Switches switches;
  settings::SettingsRecord settingsRecord = settings::defaultSettingsRecord();
  settings::SettingsValues settings;
  std::string damagedImagePath;
  std::unique_ptr<Heartbeat> heartbeat;
  std::unique_ptr<platform::File> lockFile;  // Ovra.flg, held without write sharing
  std::unique_ptr<uint8_t[]> workBuffer;
  std::unique_ptr<uint8_t[]> fileWindow;
  ztree::ZbarLink zbar;
  viewing::FileViewState view;
  images::PictureState picture;  // the picture of the graphic view, in heap memory of its own
  viewing::SelectedFileCrc crc;
  viewing::AutoRefresh autoRefresh;
  transform::TransformState transform;  // the Y commands: the running one, the search hits
  ztree::ZtreeClaim ztreeClaim;   // the ZTree served, its lock and the search
  ztree::Placement placement;     // focus redirection, Z order and sliding beside ZTree
  screen::Screen screen;
  screen::DataEntry dataEntry;  // the data entry line on the bottom rows
  screen::Panes panes;  // the open help, warning and note panes and the open menu
  TickState tick;
  platform::Timer tickTimer;  // the 10 ms tick, from the window's creation to the shutdown
  WindowState window;
  keys::KeyboardState keys;
  sound::SoundState sound;
  bool shutDown = false;

  viewing::ViewerBuffers buffers() const { return {fileWindow.get(), workBuffer.get()}; }
};

}  // namespace ovra::viewer::shell
