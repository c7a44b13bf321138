#pragma once
// Finding and claiming ZTree: while no ZTree is served, every fourth tick looks for console
// windows titled "ZTreeWin", identifies the program behind each (ztw.exe) and claims the first free
// one by holding ztr.flg in its folder without write sharing. Once claimed, the link follows that
// folder's zbar.dat; when the window goes, the next instance of the same folder takes over, or the
// ZTree is lost and the viewer returns to its own zbar.dat.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "viewer/ztree/os_family.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::ztree {

constexpr char kLockFileName[] = "ztr.flg";
constexpr char kZtreeIniName[] = "ztw.ini";
constexpr char kZtreeProgram[] = "\\ztw.exe";  // how ZTree's executable path ends, lower-cased
constexpr char kZtreeTitleMark[] = "ZTreeWin";
constexpr size_t kMaxCandidates = 3;
constexpr int kMaxWindowsPerSearch = 200;
constexpr size_t kMaxTitle = 404;
constexpr size_t kZtreeIniRead = 512;
constexpr uint8_t kSearchEvery = 4;   // ticks
constexpr uint8_t kSearchAfterLoss = 3;

// Quit-with-ZTree: requested by /qz and /rm, armed by a claim.
enum class QuitWithZtree : uint8_t { Off = 0, Requested = 1, Armed = 2 };

// What the mouse-over byte of ztr.flg says.
constexpr uint8_t kMouseOverZtree = '1';
constexpr uint8_t kMouseElsewhere = '0';
constexpr uint8_t kMouseUnwritten = 'X';  // right after a claim: the first value is always written

struct Candidate {
  platform::WindowHandle window = 0;
  uint32_t processId = 0;
};

struct ZtreeClaim {
  OsFamily osFamily = OsFamily::NtOther;
  std::string ownZbarPath;   // the viewer's own zbar.dat, followed while no ZTree is served
  std::string zdDirectory;   // /zd: only a ZTree from this folder (lower-cased, ending in "\")
  bool remote = false;       // /rm: no search, no lock, no existence check
  QuitWithZtree quitWithZtree = QuitWithZtree::Off;

  std::string ztreeDirectory;                   // lower-cased, ending in "\"
  std::unique_ptr<platform::File> lockHandle;   // ztr.flg while a ZTree is claimed
  uint8_t searchPhase = kSearchEvery;           // 4, 3, 2, 1: the search runs at 4
  std::array<Candidate, kMaxCandidates> candidates{};
  size_t candidateCount = 0;
  uint8_t mouseOverZtree = kMouseElsewhere;     // the byte last written into ztr.flg

  // ztw.ini's first bytes as read at the last claim, for the color sync; `newColors` says they
  // arrived and have not been taken yet.
  std::array<uint8_t, kZtreeIniRead> ztreeIni{};
  size_t ztreeIniSize = 0;
  bool newColors = false;
};

// What one tick's upkeep did, for the tick to redraw or to quit.
enum class LinkChange : uint8_t {
  None,
  Claimed,  // a ZTree was claimed: redraw everything
  Lost,     // the ZTree was lost: redraw everything
  Quit,     // lost while quit-with-ZTree was armed: the quit rule applies
};

struct LinkSystem {
  platform::FileSystem& files;
  platform::Processes& processes;
  platform::Desktop& desktop;
};

// One tick's upkeep of the link (keepLink): remote mode does nothing; a served window that still
// exists is kept; a vanished one gives way to the next instance of the folder or is lost; while
// none is served, the search runs when `searchPhase` reads 4.
LinkChange keepLink(ZtreeClaim& claim, ZbarLink& link, const LinkSystem& system);

// Every tick: counts `searchPhase` down; true on the tick it wraps back to 4 (the foreground
// check's tick).
bool searchPhaseWraps(ZtreeClaim& claim);

// The quit rule, for a lost ZTree (LinkChange::Quit) or a quit record ("Q", which arms a requested
// quit first; see takeQuitRecord). True when the viewer is to close. While frozen the quit is not
// honoured: quit-with-ZTree is switched off and the link follows ZTree again.
bool quitRuleCloses(ZtreeClaim& claim, ZbarLink& link);

// A "Q" record: true when quit-with-ZTree was requested (it becomes armed and the quit rule
// applies); otherwise the record is shown like any other.
bool takeQuitRecord(ZtreeClaim& claim);

// The menu's "Quit with Z": off and armed alternate.
void switchQuitWithZtree(ZtreeClaim& claim);

// Writes `value` as the byte of ztr.flg when it differs from the last one written and a ZTree is
// served.
void updateMouseOverZtree(ZtreeClaim& claim, const ZbarLink& link, uint8_t value);

// Shutdown: ztr.flg is released and deleted.
void releaseZtree(ZtreeClaim& claim, platform::FileSystem& files);

}  // namespace ovra::viewer::ztree
