// The link's upkeep on every tick, the claim of a ZTree folder and its loss, the quit rule and
// the mouse-over byte of ztr.flg.

#include <algorithm>

#include "common/ascii_case.h"
#include "viewer/ztree/ztree_search.h"

namespace ovra::viewer::ztree {
namespace {

using platform::Disposition;
using platform::openMode;

// ztw.ini's first 512 bytes, kept for the color sync; a missing or unreadable file keeps the
// colors as they are.
void readZtreeIni(ZtreeClaim& claim, platform::FileSystem& files) {
  const auto file = files.open(claim.ztreeDirectory + kZtreeIniName,
                               openMode(platform::AccessRead, platform::ShareRead, Disposition::OpenExisting));
  if (!file) return;
  uint32_t got = 0;
  if (!file->read(claim.ztreeIni.data(), uint32_t(claim.ztreeIni.size()), got)) return;
  // Set only after a successful read; bytes of the array beyond this count may stem from an
  // earlier claim.
  claim.ztreeIniSize = got;
  claim.newColors = true;
}

// Drops the vanished current window from the instances; the next one, if any, becomes current.
bool nextInstance(ZbarLink& link) {
  auto& slots = link.ztreeInstances;
  const auto gone = std::find(slots.begin(), slots.end(), link.ztreeWindow);
  if (gone != slots.end()) {
    // Closes the gap so that free slots stay at the end and slots[0] is zero only when no window
    // is left: {A, B, C} without B becomes {A, C, 0}.
    std::rotate(gone, gone + 1, slots.end());
    slots.back() = 0;
  }
  link.ztreeWindow = slots[0];
  return link.ztreeWindow != 0;
}

// The ZTree is gone: its folder is released and the viewer reads its own zbar.dat once.
void loseZtree(ZtreeClaim& claim, ZbarLink& link, platform::FileSystem& files) {
  releaseZtree(claim, files);
  link.ztreeWindow = 0;
  link.ztreeInstances.fill(0);
  link.fileEventPending = false;
  link.zbarHandle.reset();
  link.zbarPath = claim.ownZbarPath;
  // With no window to serve, pollZbar returns early unless this is set or a drive map exists.
  link.readOnce = true;
  // Three calls of searchPhaseWraps bring the phase from 3 back to 4, where keepLink searches
  // again.
  claim.searchPhase = kSearchAfterLoss;
}

}  // namespace

bool claimZtree(ZtreeClaim& claim, ZbarLink& link, platform::FileSystem& files,
                const std::string& executable, const Candidate& candidate) {
  // Cuts the 7 characters of "ztw.exe" and keeps the backslash: "C:\ZTW\ztw.exe" gives "c:\ztw\".
  // The executable path must end with kZtreeProgram.
  const std::string directory = asciiLowered(executable.substr(0, executable.size() - (sizeof kZtreeProgram - 2)));
  if (!claim.zdDirectory.empty() && asciiLowered(claim.zdDirectory) != directory) return false;
  // Opened before anything in the claim or link changes, so a refused folder leaves both as they
  // were.
  auto lock = files.open(directory + kLockFileName,
                         openMode(platform::AccessReadWrite, platform::ShareRead, Disposition::OpenAlways));
  if (!lock) return false;  // another viewer holds this folder

  claim.lockHandle = std::move(lock);
  link.ztreeWindow = candidate.window;
  link.ztreeInstances = {candidate.window, 0, 0};
  claim.mouseOverZtree = kMouseUnwritten;
  link.zbarHandle.reset();
  claim.ztreeDirectory = directory;
  readZtreeIni(claim, files);
  link.zbarPath = directory + kZbarFile;
  // Needs the new window and path set above: the acknowledgement stores link.ztreeWindow in the
  // record. Its result is not checked, so the claim stands even if it fails.
  acknowledgeZbar(link, files);
  link.fileEventPending = true;
  if (claim.quitWithZtree == QuitWithZtree::Requested) claim.quitWithZtree = QuitWithZtree::Armed;
  return true;
}

LinkChange keepLink(ZtreeClaim& claim, ZbarLink& link, const LinkSystem& system) {
  if (claim.remote) return LinkChange::None;
  if (link.ztreeWindow != 0) {
    // Several instances may have vanished since the last tick, so each successor is tested too
    // before it is kept.
    while (!system.desktop.isWindow(link.ztreeWindow)) {
      if (nextInstance(link)) continue;
      loseZtree(claim, link, system.files);
      return claim.quitWithZtree == QuitWithZtree::Armed ? LinkChange::Quit : LinkChange::Lost;
    }
    return LinkChange::None;
  }
  if (claim.searchPhase != kSearchEvery) return LinkChange::None;
  return searchAndClaim(claim, link, system) ? LinkChange::Claimed : LinkChange::None;
}

bool searchPhaseWraps(ZtreeClaim& claim) {
  // The phase must be at least 1 on entry, since the unsigned decrement would turn 0 into 255.
  if (--claim.searchPhase != 0) return false;
  claim.searchPhase = kSearchEvery;
  return true;
}

bool quitRuleCloses(ZtreeClaim& claim, ZbarLink& link) {
  if (link.followState == FollowState::Frozen) {
    claim.quitWithZtree = QuitWithZtree::Off;
    link.followState = FollowState::Following;
    return false;
  }
  return claim.quitWithZtree == QuitWithZtree::Armed;
}

bool takeQuitRecord(ZtreeClaim& claim) {
  // A claim has already turned Requested into Armed, so this succeeds mainly in remote mode, where
  // keepLink never claims.
  if (claim.quitWithZtree != QuitWithZtree::Requested) return false;
  claim.quitWithZtree = QuitWithZtree::Armed;
  return true;
}

void switchQuitWithZtree(ZtreeClaim& claim) {
  claim.quitWithZtree = claim.quitWithZtree == QuitWithZtree::Off ? QuitWithZtree::Armed : QuitWithZtree::Off;
}

void updateMouseOverZtree(ZtreeClaim& claim, const ZbarLink& link, uint8_t value) {
  // In remote mode a window can be adopted from a record without any lock file being held, hence
  // the separate handle test.
  if (value == claim.mouseOverZtree || link.ztreeWindow == 0 || !claim.lockHandle) return;
  claim.mouseOverZtree = value;
  uint32_t done = 0;
  // The handle stays open between calls and a write moves its position; without the seek the file
  // would grow instead of keeping one byte.
  if (claim.lockHandle->seek(0)) claim.lockHandle->write(&value, 1, done);
}

void releaseZtree(ZtreeClaim& claim, platform::FileSystem& files) {
  // Without the lock, ztr.flg may belong to another viewer and must not be deleted.
  if (!claim.lockHandle) return;
  // Closed first, because Windows refuses to delete a file that is open without delete sharing.
  claim.lockHandle.reset();
  files.remove(claim.ztreeDirectory + kLockFileName);
}

}  // namespace ovra::viewer::ztree
