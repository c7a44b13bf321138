// Ovra.ini as a user or a killed viewer may leave it, and the command line a viewer starts with:
// the start must read exactly the first 32 bytes and store the command line where the watchdog
// finds it again; applying a record must leave every live value inside its range; refreshing and
// applying again must change nothing; the writers must leave exactly the bytes they promise.
// Input: two bytes giving the command line's length, the command line, then the file's bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fake/memory_file_system.h"
#include "viewer/settings/settings_file.h"
#include "watchdog/records.h"

using namespace ovra::viewer::settings;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool sameLive(const SettingsValues& a, const SettingsValues& b) {
  return a.x == b.x && a.y == b.y && a.columns == b.columns && a.rows == b.rows &&
         a.comMode == b.comMode && a.comModeKept == b.comModeKept &&
         a.focusRedirection == b.focusRedirection && a.font == b.font &&
         a.ansiCharset == b.ansiCharset && a.scheme == b.scheme && a.baud == b.baud;
}

bool baudDigitsValid(const SettingsRecord& r) {
  uint32_t baud = 0;
  for (int i = 26; i < 32; ++i) {
    if (r.bytes[size_t(i)] < '0' || r.bytes[size_t(i)] > '9') return false;
    baud = baud * 10 + (r.bytes[size_t(i)] - '0');
  }
  return baud >= 110 && baud <= 115200;
}

// Applies `record` onto the built-in state and checks what the apply promises.
void checkApply(SettingsRecord record) {
  const SettingsRecord read = record;
  SettingsValues live;
  const SettingsField stop = applySettings(record, live);
  if (stop != SettingsField::All) {
    // Refused at a placement word: the words before it were accepted.
    check(int(stop) < int(SettingsField::DisplayMode));
    return;
  }
  check(live.x >= -1607 && live.x <= 1600 && live.y >= -1499 && live.y <= 1200);
  check(live.columns >= 0 && live.columns <= 200 && live.rows >= 0 && live.rows <= 124);
  check(isFontCode(live.font) && live.scheme >= 0 && live.scheme <= 3);
  check(live.baud >= 110 && live.baud <= 115200);
  // Only the font and baud fields may be corrected in the record, and only into valid values.
  check(std::memcmp(record.bytes.data(), read.bytes.data(), 18) == 0);
  check(std::memcmp(&record.bytes[22], &read.bytes[22], 4) == 0);
  check(isFontCode(std::string(reinterpret_cast<const char*>(&record.bytes[18]), 4)));
  check(baudDigitsValid(record));

  // What the viewer writes back, read again, gives the same live state.
  for (const bool inUse : {false, true}) {
    live.baudInUse = inUse;
    SettingsRecord written = record;
    refreshSettings(written, live);
    SettingsValues again = live;
    check(applySettings(written, again) == SettingsField::All && sameLive(again, live));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t lineLength = size_t(data[0] | data[1] << 8);
  if (lineLength > size - 2) lineLength = size - 2;
  const std::string commandLine(reinterpret_cast<const char*>(data + 2), lineLength);
  const std::string ini(reinterpret_cast<const char*>(data + 2 + lineLength), size - 2 - lineLength);

  ovra::platform::MemoryFileSystem files;
  files.files["Ovra.ini"] = ini;
  SettingsRecord record;
  const SettingsAtStart start = loadSettingsAtStart(files, "Ovra.ini", commandLine, record);
  if (ini.size() < kSettingsSize) {
    check(start == SettingsAtStart::TooShort && files.files.count("Ovra.ini") == 0);
    return 0;
  }
  check(start == SettingsAtStart::Loaded);
  check(std::memcmp(record.bytes.data(), ini.data(), kSettingsSize) == 0);
  const std::string stored = files.files["Ovra.ini"];
  check(stored.compare(0, kSettingsSize, ini, 0, kSettingsSize) == 0);
  // The watchdog reads back the command line up to its NUL, at most 245 bytes of it.
  const std::string expected = commandLine.substr(0, commandLine.find('\0')).substr(0, ovra::kMaxCommandLine);
  check(ovra::watchdog::storedCommandLine(stored.substr(0, ovra::watchdog::kRecordBufferSize)) == expected);

  checkApply(record);

  // Sh/Ctrl-F3 reads the same 32 bytes; Sh/Ctrl-F5 replaces them and keeps the rest.
  SettingsRecord reread;
  check(readSettingsFile(files, "Ovra.ini", reread) && reread.bytes == record.bytes);
  SettingsValues live;
  applySettings(record, live);
  check(writeSettingsFile(files, "Ovra.ini", record, live));
  check(files.files["Ovra.ini"].size() == stored.size());
  check(std::memcmp(files.files["Ovra.ini"].data(), record.bytes.data(), kSettingsSize) == 0);
  check(files.files["Ovra.ini"].compare(kSettingsSize, std::string::npos, stored, kSettingsSize,
                                        std::string::npos) == 0);
  // The shutdown leaves exactly the 32 bytes: no command line for the watchdog.
  check(saveSettingsAtShutdown(files, "Ovra.ini", record, live));
  check(files.files["Ovra.ini"] == std::string(reinterpret_cast<const char*>(record.bytes.data()), kSettingsSize));
  check(ovra::watchdog::storedCommandLine(files.files["Ovra.ini"]).empty());
  return 0;
}
