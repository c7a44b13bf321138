/*
 * Turns text commands into zbar.dat records and logs what happens to that file. runCommand parses
 * one line, changes the record held in StandIn and has writeRecord send it; runCommandFile feeds
 * it the lines of a command file. watchAnswers reads zbar.dat back and logs it when the bytes
 * differ from lastSeen, which the writers set to their own bytes so that only foreign changes are
 * reported. Window moves, folder listings and quitting are only noted in StandIn, for the code
 * that owns the window to carry out.
 */
#include "tools/ztw/stand_in.h"

#include <cstdio>

#include "viewer/ztree/zbar_file.h"

namespace ovra::tools::ztw {
namespace {

using namespace viewer::ztree;

// Reads until a chunk comes back short: a file of exactly 4096 bytes takes a second read that
// yields 0. After a failed read, bytes may hold a part of the file, so callers use it only on
// true.
bool readWhole(platform::FileSystem& files, const std::string& path, std::string& bytes) {
  bytes.clear();
  const auto file = files.open(path, zbarOpenMode(platform::Disposition::OpenExisting));
  if (!file) return false;
  char chunk[4096];
  uint32_t got = 0;
  do {
    if (!file->read(chunk, sizeof chunk, got)) return false;
    bytes.append(chunk, got);
  } while (got == sizeof chunk);
  return true;
}

// A key argument: one character as it stands, or "0x" and two hex digits.
bool keyByte(std::string_view text, uint8_t& key) {
  if (text.size() == 1) {
    key = uint8_t(text[0]);
    return true;
  }
  if (text.size() != 4 || text.substr(0, 2) != "0x") return false;
  unsigned value = 0;
  if (std::sscanf(std::string(text.substr(2)).c_str(), "%2x", &value) != 1) return false;
  key = uint8_t(value);
  return true;
}

// Spaces are dropped before the digits are paired, so "8 20D" gives the bytes 82 and 0D. An odd
// count of digits is refused; empty text succeeds with no bytes.
bool hexBytes(std::string_view text, std::string& bytes) {
  bytes.clear();
  std::string digits;
  for (char c : text)
    if (c != ' ') digits.push_back(c);
  if (digits.size() % 2 != 0) return false;
  for (size_t i = 0; i < digits.size(); i += 2) {
    unsigned value = 0;
    if (std::sscanf(digits.substr(i, 2).c_str(), "%2x", &value) != 1) return false;
    bytes.push_back(char(value));
  }
  return true;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  // The character must be unsigned here: where char is signed, a byte from 0x80 up would be
  // negative, pass the test for control characters and be escaped.
  for (unsigned char c : text) {
    char escaped[8];
    if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == '"' || c == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out.push_back(char(c));
    }
  }
  return out + "\"";
}

std::string byteText(uint8_t b) {
  // A space is written as 0x20, not as itself, because spaces separate the fields of the log line.
  char text[8];
  if (b > 0x20 && b < 0x7F) std::snprintf(text, sizeof text, "%c", b);
  else std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

// What each command puts into the record: its command character and, when it has one, the
// argument that goes with it. The text after the command word fills the path or command line.
struct Command {
  const char* word;
  uint8_t command;
  uint8_t argument;   // 0: taken from the text (keys)
  char kind;          // 'F' or 'D' for the path commands, 'Y' for a command line, 0 for none
};

const Command kCommands[] = {
    {"show", kCommandShow, '-', 'F'},   {"dir", kCommandShow, '-', 'D'},
    {"key", kCommandCtrlKey, 0, 0},     {"altkey", kCommandAltKey, 0, 0},
    {"y", kCommandY, 's', 'Y'},         {"ctrly", kCommandY, 't', 'Y'},
    {"quit", kCommandQuit, '-', 0},     {"ylist", kCommandYList, '-', 0},
    {"hold", kCommandHold, '-', 0},     {"wait", kCommandWait, '-', 0},
};

}  // namespace

StandIn makeStandIn(const std::string& folder, uint32_t window) {
  StandIn s;
  s.folder = folder;
  s.window = window;
  s.record.sequence = 0;
  s.record.ztreeWindow = window;
  s.record.path = folder;
  s.record.entryKind = kEntryDirectory;
  return s;
}

bool writeRecord(StandIn& s, platform::FileSystem& files, std::string& log) {
  // The number moves before the write, so the first record after makeStandIn carries 1, and a
  // failed write still uses up its number. After 65535 comes 0.
  s.record.sequence = uint16_t(s.record.sequence + 1);
  s.record.status = 0x82;
  const std::string bytes = writeZbarRecord(s.record);
  const auto file = files.open(s.folder + kZbarFile, zbarOpenMode(platform::Disposition::OpenAlways));
  uint32_t done = 0;
  // The file is opened without being emptied first, so when the new record is shorter than the old
  // one, truncateHere has to cut off the old tail. A short write counts as a failure.
  if (bytes.empty() || !file || !file->write(bytes.data(), uint32_t(bytes.size()), done) ||
      done != bytes.size() || !file->truncateHere()) {
    log += "error: cannot write zbar.dat\n";
    return false;
  }
  // Set before the copy is attempted: zbar.dat already holds these bytes, and watchAnswers must
  // not take them for an answer even if the copy fails.
  s.lastSeen = bytes;
  log += "wrote " + describeRecord(bytes) + "\n";
  // The record as written, kept beside zbar.dat: the viewer may answer into zbar.dat at once.
  const auto copy = files.open(s.folder + kRecordCopyFile, zbarOpenMode(platform::Disposition::CreateAlways));
  if (!copy || !copy->write(bytes.data(), uint32_t(bytes.size()), done) || done != bytes.size()) {
    log += "error: cannot write " + std::string(kRecordCopyFile) + "\n";
    return false;
  }
  return true;
}

bool runCommand(StandIn& s, platform::FileSystem& files, std::string_view line, std::string& log) {
  // Trailing spaces go too, so a space key cannot be given as itself: "key" followed by spaces
  // ends up with no argument and is refused, while "key 0x20" works.
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
    line.remove_suffix(1);
  if (line.empty() || line[0] == '#') return true;
  log += "> " + std::string(line) + "\n";
  const size_t space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  const std::string text(space == std::string_view::npos ? std::string_view() : line.substr(space + 1));
  auto refuse = [&log](const std::string& why) {
    log += "error: " + why + "\n";
    return false;
  };

  if (word == "exit") {
    s.quit = true;
    return true;
  }
  if (word == "mode") {
    // Only the mode letter changes: ZTree rewrites its record under the same sequence.
    if (text.size() != 1) return refuse("mode takes one letter");
    s.record.ztreeMode = uint8_t(text[0]);
    // writeRecord adds one again, so the number stays the same: 5 becomes 4, then 5. At 0 it wraps
    // to 65535 and back to 0.
    s.record.sequence = uint16_t(s.record.sequence - 1);
    return writeRecord(s, files, log);
  }
  if (word == "list") {
    if (text.empty()) return refuse("list takes a folder");
    s.listRequest = text;
    return true;
  }
  if (word == "window") {
    unsigned long value = 0;
    if (std::sscanf(text.c_str(), "%lx", &value) != 1) return refuse("window takes a hex handle");
    // Only the handle inside the record changes, and it reaches zbar.dat with the next record
    // written; s.window keeps the real one.
    s.record.ztreeWindow = uint32_t(value);
    return true;
  }
  if (word == "commands") {
    if (text.empty() || text.find('\\') != std::string::npos) return refuse("commands takes a file name");
    s.commandFile = text;
    return true;
  }
  if (word == "place") {
    StandIn::WindowRequest& w = s.windowRequest;
    if (std::sscanf(text.c_str(), "%d %d %d %d", &w.x, &w.y, &w.width, &w.height) != 4 || w.width <= 0 ||
        w.height <= 0)
      return refuse("place takes x, y, width and height");
    w.place = true;
    return true;
  }
  if (word == "front") {
    s.windowRequest.front = true;
    return true;
  }
  if (word == "raw") {
    std::string bytes;
    if (!hexBytes(text, bytes)) return refuse("raw takes hex bytes");
    const auto file = files.open(s.folder + kZbarFile, zbarOpenMode(platform::Disposition::CreateAlways));
    uint32_t done = 0;
    if (!file || !file->write(bytes.data(), uint32_t(bytes.size()), done)) return refuse("cannot write");
    s.lastSeen = bytes;
    log += "wrote raw " + std::to_string(bytes.size()) + " bytes\n";
    return true;
  }
  for (const Command& c : kCommands) {
    if (word != c.word) continue;
    s.record.command = c.command;
    s.record.argument = c.argument;
    // The record persists between commands, so text left by an earlier "y" would otherwise go out
    // with this one. The path is kept on purpose of the same persistence: a key after "show" still
    // names the shown file.
    s.record.commandText.clear();
    // The test is on the table's 0, not on the parsed key, so "key 0x00" is valid and sends 0.
    if (c.argument == 0 && !keyByte(text, s.record.argument))
      return refuse("a key is one character or 0xNN");
    if (c.kind == 'F' || c.kind == 'D') {
      if (text.empty()) return refuse("a path is needed");
      s.record.path = text;
      s.record.entryKind = uint8_t(c.kind);
    }
    if (c.kind == 'Y') s.record.commandText = text + "\r";
    if (c.command == kCommandQuit) s.quit = true;
    return writeRecord(s, files, log);
  }
  return refuse("unknown command");
}

// A file that cannot be read is passed over silently and looked at again on the next call. Of
// several changes between two calls, only the last is logged.
void watchAnswers(StandIn& s, platform::FileSystem& files, std::string& log) {
  std::string bytes;
  if (!readWhole(files, s.folder + kZbarFile, bytes) || bytes == s.lastSeen) return;
  s.lastSeen = bytes;
  log += "seen " + describeRecord(bytes) + "\n";
}

std::string describeRecord(const std::string& bytes) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  ZbarStrings strings;
  // The fixed offsets below are read only after the strings have parsed and the trailer ends
  // exactly at the last byte.
  if (!parseZbarStrings(b, bytes.size(), strings) ||
      strings.end + kZbarTrailerSize != bytes.size())
    return "invalid " + std::to_string(bytes.size()) + " bytes";
  char head[64];
  std::snprintf(head, sizeof head, "seq=%04X window=%08X ", loadLe16(b), unsigned(loadLe32(b + 2)));
  // Each string runs up to the start of the next, less its one closing byte: from 20 with next 25
  // gives 4 characters.
  auto text = [&](size_t from, size_t next) { return quoted(bytes.substr(from, next - 1 - from)); };
  // A record is sealed when its trailer holds the checksum of the parsed strings, followed by the
  // same sequence number as its first two bytes.
  const bool sealed = loadLe16(b + strings.end) == strings.checksum &&
                      loadLe16(b + strings.end + 2) == loadLe16(b);
  return head + ("status=" + byteText(b[kStatusOffset])) + " mode=" + byteText(b[kModeOffset]) +
         " command=" + byteText(b[kCommandOffset]) + " argument=" + byteText(b[kArgumentOffset]) +
         " kind=" + byteText(b[kEntryKindOffset]) + " path=" + text(strings.path, strings.auxString) +
         " aux=" + text(strings.auxString, strings.commandText) +
         " text=" + text(strings.commandText, strings.end) + (sealed ? "" : " unsealed");
}

void appendLog(platform::FileSystem& files, const StandIn& s, const std::string& text) {
  if (text.empty()) return;
  platform::OpenMode mode = zbarOpenMode(platform::Disposition::OpenAlways);
  const auto file = files.open(s.folder + kLogFile, mode);
  uint64_t size = 0;
  uint32_t done = 0;
  // Seeking to the current size makes this an append. A failure is dropped, since the log is
  // itself where errors are reported.
  if (file && file->size(size) && file->seek(size)) file->write(text.data(), uint32_t(text.size()), done);
}

// Returns true when a command file was read, whatever its commands returned; a refused line does
// not stop those after it.
bool runCommandFile(StandIn& s, platform::FileSystem& files, std::string& log) {
  // Fixed before the commands run: a "commands" line inside the file takes effect on the next
  // call, and the file removed below is still the one read here.
  const std::string path = s.folder + s.commandFile;
  std::string commands;
  if (!readWhole(files, path, commands)) return false;
  size_t start = 0;
  while (start < commands.size() && !s.quit) {
    size_t end = commands.find('\n', start);
    if (end == std::string::npos) end = commands.size();
    runCommand(s, files, std::string_view(commands).substr(start, end - start), log);
    start = end + 1;
  }
  // Removed so that the next call does not run it again. This also happens when a quit ended the
  // loop early, and the lines left are then dropped.
  files.remove(path);
  return true;
}

}  // namespace ovra::tools::ztw
