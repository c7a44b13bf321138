#pragma once
// Qcode e and x: a program's command line built from a template whose placeholders stand for
// parts of the highlighted path, the program started through the system, and the wait of at most
// 5 seconds for its end.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/code_pages.h"
#include "platform/processes.h"

namespace ovra::viewer::transform {

constexpr size_t kMaxCodePath = 189;         // longest highlighted path a command line can use
constexpr size_t kMaxCodeCommandLine = 255;  // UTF-16 code units, without the terminator
constexpr uint32_t kCodeWaitMilliseconds = 5'000;

// The parts of a highlighted path such as C:\1997\sept\file.ext.
struct PathParts {
  std::string full;       // %1  C:\1997\sept\file.ext
  std::string drive;      // %2  C
  std::string folder;     // %3  \1997\sept (empty in a root folder)
  std::string stem;       // %4  file
  std::string extension;  // %5  .ext (empty without a dot)
};

// False for a path longer than 189 characters, one without "X:" at its start (a UNC path) or
// without a "\" after the drive.
bool splitPathParts(const std::string& path, PathParts& parts);

// The command line with %1 to %5, %9 and %c replaced; %1 gets double quotes when the path holds
// a space and the placeholder is not already inside a quoted stretch of the template. False for a
// "%" followed by anything else.
bool expandCommandLine(std::string_view commandTemplate, const PathParts& parts, std::string& commandLine);

// Splits the path, expands the template and starts the program (UTF-16 command line, no
// application name). Null for every refusal with Qcode's syntax message: a path that cannot be
// split, a bad placeholder, a command line over 255 characters, a program that cannot start.
std::unique_ptr<platform::Process> startCodeProgram(std::string_view commandTemplate, const std::string& path,
                                                    platform::Processes& processes,
                                                    platform::CodePages& codePages);

enum class CodeOption : uint8_t { Wait, NoWait, Format };

// The option field after "Qcode,": its first letter, folded ("f" format conversion, "x" start
// without waiting, anything else start and wait), ended by a comma within 32 characters. `rest`
// is where the field after it begins. False when there is no such comma.
bool readCodeOption(std::string_view fields, CodeOption& option, size_t& rest);

// Whether the 5-second wait is over. When the start tick is at or above 0xF0000000 both the
// current tick and the deadline are shifted by 0x80000000 before they are compared, so that the
// wrap of the 32-bit tick count cannot end the wait early or make it endless.
bool codeDeadlinePassed(uint32_t startTick, uint32_t now);

// A started program that the command waits for (or, for x, does not).
class ChildWait {
 public:
  void start(std::unique_ptr<platform::Process> process, uint32_t startTick, bool wait);
  // One check. Returns 0 while waiting, otherwise the answer: "u" when the program ended with
  // exit code 0, "k" when it ended otherwise, was not waited for or is still running after
  // 5 seconds (it keeps running; only the handles are released).
  char step(uint32_t now);

 private:
  std::unique_ptr<platform::Process> process_;
  uint32_t startTick_ = 0;
  uint32_t exitCode_ = 1;
  bool wait_ = true;
};

}  // namespace ovra::viewer::transform
