#pragma once
// The viewer's side of zbar.dat: the state kept between ticks, the poll that turns a new record
// into an event for the tick to dispatch, and the writes back (acknowledgement, answers of Y
// commands, a path typed by the user, the F3 notice countdown).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/code_pages.h"
#include "platform/file_system.h"
#include "viewer/ztree/zbar_record.h"

namespace ovra::viewer::ztree {

enum class FollowState : uint8_t { Following = 0, Frozen = 1, AutoRefresh = 2 };

// A request to treat the unchanged record as new: F12 and the auto-refresh countdown.
enum class ReloadRequest : uint8_t { None = 0, Refresh = 0xF8, Original = 0xFE };

// The command class of a key passed by ZTree.
constexpr uint8_t kClassCtrlFromZtree = 0x10;  // "^"
constexpr uint8_t kClassAltFromZtree = 0x20;   // "~"

constexpr uint8_t kAutoRefreshTicks = 35;
constexpr uint16_t kNoSequenceYet = 0x8000;   // so that the first valid record is always new
constexpr size_t kMaxZtreeInstances = 3;
constexpr size_t kMaxDerivedPath = 404;       // characters of the UTF-16 and ANSI path forms

// What a poll found, for the tick to dispatch.
enum class ZbarEvent : uint8_t {
  Nothing,              // nothing new
  Key,                  // a key passed by ZTree: `pendingKey`
  ShowEntry,            // load the named entry ("@", "Q" without quit-with-ZTree, any other)
  YCommand,             // "Y": the command line is in `commandText`
  Quit,                 // "Q": ZTree is quitting
  ShowTransformations,  // "y": the Y command list
  Hold,                 // "h": nothing at all; background steps pause while it is the last record
  Wait,                 // "w": no reload unless the search-hit display is armed
};

struct PendingKey {
  bool pending = false;
  uint8_t commandClass = 0;  // kClassCtrlFromZtree or kClassAltFromZtree
  uint8_t code = 0;
};

struct ZbarLink {
  std::string zbarPath;                      // the current zbar.dat
  std::unique_ptr<platform::File> zbarHandle;  // kept open between polls
  std::string driveMap;                      // /rm letter pairs; not empty: remote mode

  uint16_t lastSequence = kNoSequenceYet;
  bool firstRead = true;
  bool readOnce = false;
  ReloadRequest reloadRequest = ReloadRequest::None;
  FollowState followState = FollowState::Following;
  uint8_t autoRefreshCountdown = kAutoRefreshTicks;
  bool fileEventPending = false;
  bool newSequence = false;     // the last accepted record was new, not a reload: the translation
                                // choice of the previous file no longer applies
  PendingKey pendingKey;

  // Windows taken from records. A handle is only a number written by another process: whoever
  // uses one (focus, placement, the F3 notice) must first ask the system that it still exists
  // (IsWindow), as the link upkeep does every tick.
  uint32_t ztreeWindow = 0;  // the current ZTree; 0 while none is claimed
  std::array<uint32_t, kMaxZtreeInstances> ztreeInstances{};  // slot 0: the claimed one

  // The header of the last poll (ZTree's mode is followed from it on every tick).
  std::array<uint8_t, kZbarHeaderRead> header{};
  // The current record: the last one accepted, and where its strings lie. A record that fails its
  // checks never replaces it; in auto-refresh only its header follows the file.
  std::array<uint8_t, kZbarMaxRecord> record{};
  size_t recordLength = 0;
  bool recordValid = false;     // `strings` describes `record`
  ZbarStrings strings;

  // The F3 notice to ZTree (notifyZtreeSoon).
  uint8_t noticeCountdown = 0;
  bool noticeQuiet = false;     // the data entry that armed it was a Search entry: no F3

  // The path's derived forms, made on first use and dropped with every new read.
  std::optional<std::u16string> pathWideCache;
  std::optional<std::string> pathAnsiCache;
};

// Start-up: writes the neutral record into the viewer's own zbar.dat (created or replaced) and
// points the link at it; false when the file cannot be written. With /rm the caller then sets
// `zbarPath` (the /zd folder or the program folder) and `driveMap`.
bool startZbarLink(ZbarLink& link, platform::FileSystem& files, const std::string& ownZbarPath);

// One tick's look at zbar.dat: Nothing, a key from ZTree, or an accepted record by its command.
// After an accepted record other than Wait the CRC of the file shown starts again. A missing,
// locked, short, torn, oversized or garbled file, a bad trailer or checksum, or a fourth ZTree
// window: Nothing, and the current record stays as it was.
ZbarEvent pollZbar(ZbarLink& link, platform::FileSystem& files);

// The claim's and the notice's rewrite: command "@", sequence one lower, window of the current
// ZTree; the record keeps its length. Failures are ignored by the callers.
bool acknowledgeZbar(ZbarLink& link, platform::FileSystem& files);

// The end of the "View File" entry: a new path ("X:..." whole, "\..." relative) into the record,
// written back and the file truncated after it; the next poll shows it.
bool rewriteZbarPath(ZbarLink& link, platform::FileSystem& files, const std::string& text);

// A command typed on the viewer's entry line, in memory only: `line` (its bytes as typed, with
// their carriage return) becomes the record's `commandText`, the command "Y" and the argument "s",
// so that it is accepted and answered as a record from ZTree. False, with the record unchanged,
// when the line does not fit the record.
bool placeLocalYCommand(ZbarLink& link, const std::string& line);

// A Y command's answer: one byte at offset 6, the rest of the file untouched.
bool reportYResult(ZbarLink& link, platform::FileSystem& files, uint8_t result);

// A refusal ("s") or failure ("e") with its message in place of `commandText`, with a new checksum
// and trailer; the file is truncated after the record when its length changed. A message that
// would not fit the record's 1,068 bytes: the letter alone, as reportYResult writes it.
bool reportYFailure(ZbarLink& link, platform::FileSystem& files, uint8_t letter,
                    const std::string& message);

// Sh/Ctrl-F: Following or AutoRefresh become Frozen; Frozen becomes Following and the current
// record is read once more, whether or not a ZTree is linked, so that the view catches up with
// the records ZTree wrote meanwhile (their sequence was already taken while frozen).
void toggleFreeze(ZbarLink& link);

// Arms the F3 notice: `ticks` ticks from now (1 after a local Y command, 10 after a new output
// file). `quiet` when the data entry that ended was a Search entry: no F3 then.
void notifyZtreeSoon(ZbarLink& link, uint8_t ticks, bool quiet = false);

// One tick of the notice countdown. When it expires: the record is acknowledged and read once
// more, and the result names the window to post WM_KEYDOWN VK_F3 to (0: post nothing). The caller
// posts only while IsWindow says that window exists.
uint32_t stepZtreeNotice(ZbarLink& link, platform::FileSystem& files);

// Accessors of the current record.
std::string path(const ZbarLink& link);                // UTF-8, as ZTree wrote it
std::string auxString(const ZbarLink& link);
std::string commandText(const ZbarLink& link);
inline uint8_t command(const ZbarLink& link) { return link.record[kCommandOffset]; }
inline uint8_t argument(const ZbarLink& link) { return link.record[kArgumentOffset]; }
inline uint8_t entryKind(const ZbarLink& link) { return link.record[kEntryKindOffset]; }
inline uint8_t ztreeMode(const ZbarLink& link) { return link.header[kModeOffset]; }
inline uint8_t status(const ZbarLink& link) { return link.record[kStatusOffset]; }
// For opening files; empty when the path is not UTF-8 or longer than 404 characters.
const std::u16string& pathWide(ZbarLink& link, platform::CodePages& codePages);
// For display on the top line; empty when the UTF-16 form is.
const std::string& pathAnsi(ZbarLink& link, platform::CodePages& codePages);

}  // namespace ovra::viewer::ztree
