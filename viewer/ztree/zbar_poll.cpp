// The poll: one seek and one 10-byte read through the kept handle on every tick; the rest of the
// record only when its sequence word changed or a reload was asked for.

#include <cstring>

#include "viewer/ztree/drive_map.h"
#include "viewer/ztree/zbar_file.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::ztree {
namespace {

constexpr size_t kZbarRestRead = kZbarMaxRecord - kZbarHeaderRead;

bool isKeyCommand(uint8_t command) {
  return command == kCommandCtrlKey || command == kCommandAltKey;
}

ZbarEvent eventOf(uint8_t command) {
  static const struct {
    uint8_t command;
    ZbarEvent event;
  } kEvents[] = {{kCommandY, ZbarEvent::YCommand},
                 {kCommandQuit, ZbarEvent::Quit},
                 {kCommandYList, ZbarEvent::ShowTransformations},
                 {kCommandHold, ZbarEvent::Hold},
                 {kCommandWait, ZbarEvent::Wait}};
  for (const auto& e : kEvents)
    if (e.command == command) return e.event;
  return ZbarEvent::ShowEntry;
}

// Several ZTree instances in one folder may drive the viewer: the record's window becomes the
// current one when it is known or a slot is free. False for a fourth window.
bool adoptWindow(ZbarLink& link, uint32_t window) {
  if (window == 0 || window == link.ztreeWindow) return true;
  for (uint32_t& slot : link.ztreeInstances) {
    if (slot == window) {
      link.ztreeWindow = window;
      return true;
    }
  }
  for (uint32_t& slot : link.ztreeInstances) {
    if (slot == 0) {
      slot = window;
      link.ztreeWindow = window;
      return true;
    }
  }
  return false;
}

// The same record again: only when auto-refresh's countdown runs out or a reload was requested.
bool forcedReload(ZbarLink& link) {
  if (link.followState == FollowState::AutoRefresh) {
    link.reloadRequest = ReloadRequest::None;
    if (link.autoRefreshCountdown > 0) --link.autoRefreshCountdown;
    if (link.autoRefreshCountdown != 0) return false;
    link.autoRefreshCountdown = kAutoRefreshTicks;
    link.reloadRequest = ReloadRequest::Original;
    return true;
  }
  switch (link.reloadRequest) {
    case ReloadRequest::Refresh: link.reloadRequest = ReloadRequest::None; return true;
    case ReloadRequest::Original: return true;  // the translation step clears it
    case ReloadRequest::None: break;
  }
  return false;
}

// The rest of the record after `header`. It replaces the current record only when its last two
// bytes repeat the sequence word (ZTree had finished writing), its strings parse and, after the
// first read, its checksum holds.
bool readWholeRecord(ZbarLink& link, platform::File& file) {
  std::array<uint8_t, kZbarMaxRecord> incoming{};
  std::memcpy(incoming.data(), link.header.data(), kZbarHeaderRead);
  uint32_t got = 0;
  if (!file.read(incoming.data() + kZbarHeaderRead, uint32_t(kZbarRestRead), got)) return false;
  const size_t length = kZbarHeaderRead + got;
  ByteReader in(incoming.data(), length);
  if (in.u16At(length - 2) != link.lastSequence) return false;
  ZbarStrings strings;
  if (!parseZbarStrings(incoming.data(), length, strings)) return false;
  if (!link.firstRead && strings.checksum != in.u16At(strings.end)) return false;

  link.record = incoming;
  link.recordLength = length;
  link.strings = strings;
  link.recordValid = true;
  link.pathWideCache.reset();
  link.pathAnsiCache.reset();
  if (!link.driveMap.empty()) remapDrive(link.driveMap, link.record[strings.path]);
  return true;
}

}  // namespace

void toggleFreeze(ZbarLink& link) {
  if (link.followState != FollowState::Frozen) {
    link.followState = FollowState::Frozen;
    return;
  }
  link.followState = FollowState::Following;
  link.readOnce = true;
  link.reloadRequest = ReloadRequest::Refresh;
}

ZbarEvent pollZbar(ZbarLink& link, platform::FileSystem& files) {
  link.pendingKey = PendingKey{};
  if (link.driveMap.empty()) {
    if (link.readOnce) link.readOnce = false;
    else if (link.ztreeWindow == 0) return ZbarEvent::Nothing;
  }
  if (!link.zbarHandle) {
    link.zbarHandle = files.open(link.zbarPath, zbarOpenMode(platform::Disposition::OpenExisting));
    if (!link.zbarHandle) return ZbarEvent::Nothing;
  }
  platform::File& file = *link.zbarHandle;
  // A short header or one marked invalid is ignored entirely, its mode letter included.
  std::array<uint8_t, kZbarHeaderRead> header{};
  size_t length = 0;
  if (!readZbarRecord(file, header.data(), 0, length)) return ZbarEvent::Nothing;
  link.header = header;
  ByteReader in(link.header.data(), link.header.size());
  if (!adoptWindow(link, in.u32At(kWindowOffset))) return ZbarEvent::Nothing;

  uint8_t& command = link.header[kCommandOffset];
  // A key that waited in the file before the viewer started is not executed.
  if (link.firstRead && isKeyCommand(command)) command = kCommandShow;

  const uint16_t sequence = in.u16At(kSequenceOffset);
  const uint16_t previousSequence = link.lastSequence;
  const bool newRecord = sequence != link.lastSequence;
  if (newRecord) {
    link.lastSequence = sequence;
    if (isKeyCommand(command)) {
      link.pendingKey = {true, command == kCommandCtrlKey ? kClassCtrlFromZtree : kClassAltFromZtree,
                         link.header[kArgumentOffset]};
      return ZbarEvent::Key;
    }
    link.reloadRequest = ReloadRequest::None;
  } else if (!forcedReload(link)) {
    return ZbarEvent::Nothing;
  }

  if (link.followState == FollowState::Frozen) return ZbarEvent::Nothing;
  // Auto-refresh reloads the file shown, so it keeps the path and takes only the new header;
  // a new Y command is read whole, or its header would run the previous command line again.
  const bool keepPath = link.followState == FollowState::AutoRefresh && link.recordValid &&
                        !(newRecord && command == kCommandY);
  if (keepPath) std::memcpy(link.record.data(), link.header.data(), kZbarHeaderRead);
  else if (!readWholeRecord(link, file)) {
    // Caught half-written (or garbled): read it again on the next tick, so that ZTree's bar is
    // not left unshown until it moves again.
    if (newRecord) link.lastSequence = previousSequence;
    return ZbarEvent::Nothing;
  }

  link.newSequence = newRecord;
  link.fileEventPending = true;
  link.firstRead = false;
  return eventOf(link.record[kCommandOffset]);
}

}  // namespace ovra::viewer::ztree
