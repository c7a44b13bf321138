#pragma once
// The ZTree stand-in's whole behaviour apart from its window: the commands that drive it, the
// zbar.dat records it writes with the viewer's own record writer, and the log lines that tell a
// test or a person what it wrote, what the viewer answered and which keys it received.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "viewer/ztree/zbar_record.h"

namespace ovra::tools::ztw {

constexpr char kCommandFile[] = "ztw.cmd";
constexpr char kLogFile[] = "ztw.log";
constexpr char kRecordCopyFile[] = "ztw.rec";  // the last record written, as written

struct StandIn {
  std::string folder;                  // its own folder, ending in a backslash
  uint32_t window = 0;                 // written into every record
  viewer::ztree::ZbarFields record;    // the last record written
  std::string lastSeen;                // zbar.dat as last written or seen
  bool quit = false;                   // "quit" or "exit": the window is to close
  std::string listRequest;             // "list FOLDER": the folder the arrow keys walk (UTF-8)
  std::string commandFile = kCommandFile;  // "commands NAME": a second stand-in in the same folder
  // "place X Y W H" and "front": what the window is to do after the commands.
  struct WindowRequest {
    bool place = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool front = false;
  } windowRequest;
};

// A stand-in in `folder` with its window; the first record has sequence 1.
StandIn makeStandIn(const std::string& folder, uint32_t window);

// Runs one command ("show C:\a.txt", "key F", "y Qjoin,", ...; README.md lists them) and appends
// its log lines to `log`. False for an unknown or malformed command (logged as an error).
bool runCommand(StandIn& s, platform::FileSystem& files, std::string_view line, std::string& log);

// Writes `s.record` with the next sequence word as the whole of zbar.dat.
bool writeRecord(StandIn& s, platform::FileSystem& files, std::string& log);

// Looks at zbar.dat; when someone else (the viewer) changed it, logs what it holds now.
void watchAnswers(StandIn& s, platform::FileSystem& files, std::string& log);

// One line describing a record: "seq=0004 window=00010111 status=k mode=n command=Y argument=s
// kind=F path="C:\a" aux="" text="Qjoin,\r"", or "invalid N bytes" when it does not parse.
std::string describeRecord(const std::string& bytes);

// Appends `text` to the log file of the folder (opened and closed each time, so readers see it).
void appendLog(platform::FileSystem& files, const StandIn& s, const std::string& text);

// Runs the lines of the stand-in's command file (ztw.cmd unless "commands" named another), when one waits, and then removes it: a test that
// sees the file gone knows its commands ran. False when there was none.
bool runCommandFile(StandIn& s, platform::FileSystem& files, std::string& log);

}  // namespace ovra::tools::ztw
