// What the viewer writes into zbar.dat: the neutral record at start, the acknowledgement, a typed
// path, the answers of Y commands, and the F3 notice that ends with an acknowledgement.

#include <algorithm>
#include <cstring>

#include "viewer/ztree/zbar_file.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::ztree {
namespace {

using platform::Disposition;

// The acknowledgement reads the header and at most this much after it.
constexpr size_t kAcknowledgeRestRead = 1036;

// The mark of a record the viewer wrote itself: command "@" and the sequence one lower.
void markAcknowledged(uint8_t* record) {
  record[kCommandOffset] = kCommandShow;
  storeLe16(record + kSequenceOffset, uint16_t(loadLe16(record + kSequenceOffset) - 1));
}

// Writes `bytes` as the current record: sealed, from offset 0, the file truncated after it when
// its length changed (so the sequence copy stays the file's last two bytes), and kept in memory.
bool rewriteRecord(ZbarLink& link, platform::File& file, std::array<uint8_t, kZbarMaxRecord>& bytes,
                   size_t end, bool truncate) {
  sealZbarRecord(bytes.data(), end);
  const size_t length = end + kZbarTrailerSize;
  if (!writeZbarAt(file, 0, bytes.data(), length)) return false;
  if (truncate && !file.truncateHere()) return false;
  link.record = bytes;
  link.recordLength = length;
  parseZbarStrings(link.record.data(), length, link.strings);
  link.recordValid = true;
  link.pathWideCache.reset();
  link.pathAnsiCache.reset();
  return true;
}

std::string upToControl(const std::string& text) {
  size_t n = 0;
  while (n < text.size() && uint8_t(text[n]) >= 0x10) ++n;
  return text.substr(0, n);
}

// The path the "View File" entry names: "X:..." replaces it, "\name" goes after a directory or
// in place of a file's name; anything else names nothing.
bool typedPath(const std::string& text, const std::string& current, uint8_t& entry,
               std::string& result) {
  if (text.size() >= 2 && text[1] == ':') {
    result = text;
    return true;
  }
  if (text.size() < 2 || text[0] != '\\') return false;
  if (entry == kEntryDirectory) {
    result = current + text;
    entry = kEntryFile;
  } else {
    const size_t slash = current.rfind('\\');
    result = (slash == std::string::npos ? std::string() : current.substr(0, slash)) + text;
  }
  return true;
}

}  // namespace

bool startZbarLink(ZbarLink& link, platform::FileSystem& files, const std::string& ownZbarPath) {
  link.zbarPath = ownZbarPath;
  const std::string neutral = neutralZbarRecord();
  const auto file = files.open(ownZbarPath, zbarOpenMode(Disposition::CreateAlways));
  if (!file) return false;
  std::memcpy(link.record.data(), neutral.data(), neutral.size());
  std::memcpy(link.header.data(), neutral.data(), kZbarHeaderRead);
  link.recordLength = neutral.size();
  link.recordValid = parseZbarStrings(link.record.data(), neutral.size(), link.strings);
  return writeZbarAt(*file, 0, link.record.data(), neutral.size());
}

bool acknowledgeZbar(ZbarLink& link, platform::FileSystem& files) {
  std::unique_ptr<platform::File> temporary;
  platform::File* file = zbarFile(link, files, Disposition::OpenAlways, temporary);
  std::array<uint8_t, kZbarMaxRecord> bytes{};
  size_t length = 0;
  ZbarStrings strings;
  if (!file || !readZbarRecord(*file, bytes.data(), kAcknowledgeRestRead, length) ||
      !parseZbarStrings(bytes.data(), length, strings))
    return false;
  storeLe32(&bytes[kWindowOffset], link.ztreeWindow);
  markAcknowledged(bytes.data());
  sealZbarRecord(bytes.data(), strings.end);
  return writeZbarAt(*file, 0, bytes.data(), strings.end + kZbarTrailerSize);
}

bool rewriteZbarPath(ZbarLink& link, platform::FileSystem& files, const std::string& text) {
  if (!link.recordValid) return false;
  uint8_t entry = link.record[kEntryKindOffset];
  std::string newPath;
  if (!typedPath(upToControl(text), path(link), entry, newPath)) return false;
  // Header and ZTree bytes, the path, then empty auxString and commandText.
  const size_t end = link.strings.path + newPath.size() + 3;
  if (end + kZbarTrailerSize > kZbarMaxRecord) return false;

  std::unique_ptr<platform::File> temporary;
  platform::File* file = zbarFile(link, files, Disposition::OpenAlways, temporary);
  std::array<uint8_t, kZbarMaxRecord> bytes{};
  size_t length = 0;
  if (!file || !readZbarRecord(*file, bytes.data(), 0, length)) return false;
  std::memcpy(&bytes[kEntryKindOffset], &link.record[kEntryKindOffset],
              link.strings.path - kEntryKindOffset);
  bytes[kEntryKindOffset] = entry;
  std::memcpy(&bytes[link.strings.path], newPath.data(), newPath.size());
  markAcknowledged(bytes.data());
  if (!rewriteRecord(link, *file, bytes, end, true)) return false;
  link.readOnce = true;
  return true;
}

bool placeLocalYCommand(ZbarLink& link, const std::string& line) {
  if (!link.recordValid || line.find('\0') != std::string::npos) return false;
  const size_t end = link.strings.commandText + line.size() + 1;
  if (end + kZbarTrailerSize > kZbarMaxRecord) return false;
  std::memcpy(&link.record[link.strings.commandText], line.data(), line.size());
  link.record[end - 1] = 0;
  link.record[kCommandOffset] = kCommandY;
  link.record[kArgumentOffset] = kArgumentHighlighted;
  sealZbarRecord(link.record.data(), end);
  link.recordLength = end + kZbarTrailerSize;
  return parseZbarStrings(link.record.data(), link.recordLength, link.strings);
}

bool reportYResult(ZbarLink& link, platform::FileSystem& files, uint8_t result) {
  link.record[kStatusOffset] = result;
  std::unique_ptr<platform::File> temporary;
  platform::File* file = zbarFile(link, files, Disposition::OpenExisting, temporary);
  return file && writeZbarAt(*file, kStatusOffset, &result, 1);
}

bool reportYFailure(ZbarLink& link, platform::FileSystem& files, uint8_t letter,
                    const std::string& message) {
  if (!link.recordValid) return false;
  // The message ends at its first zero byte; one that would make the record outgrow its buffer is
  // answered by the letter alone.
  const std::string text = message.substr(0, message.find('\0'));
  if (link.strings.commandText + text.size() + 1 + kZbarTrailerSize > kZbarMaxRecord)
    return reportYResult(link, files, letter);
  link.record[kStatusOffset] = letter;
  std::array<uint8_t, kZbarMaxRecord> bytes{};
  std::memcpy(bytes.data(), link.record.data(), link.strings.commandText);
  std::memcpy(&bytes[link.strings.commandText], text.data(), text.size());
  const size_t end = link.strings.commandText + text.size() + 1;

  std::unique_ptr<platform::File> temporary;
  platform::File* file = zbarFile(link, files, Disposition::OpenExisting, temporary);
  return file && rewriteRecord(link, *file, bytes, end, end != link.strings.end);
}

void notifyZtreeSoon(ZbarLink& link, uint8_t ticks, bool quiet) {
  link.noticeCountdown = ticks;
  link.noticeQuiet = quiet;
}

uint32_t stepZtreeNotice(ZbarLink& link, platform::FileSystem& files) {
  if (link.noticeCountdown == 0 || --link.noticeCountdown != 0) return 0;
  const uint32_t window = link.noticeQuiet ? 0 : link.ztreeWindow;
  acknowledgeZbar(link, files);
  link.noticeQuiet = false;
  link.readOnce = true;
  return window;
}

}  // namespace ovra::viewer::ztree
