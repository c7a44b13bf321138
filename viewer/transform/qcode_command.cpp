/*
 * Turns a command template and the highlighted path into a running program, then polls it.
 * startCodeProgram splits the path, fills the template and converts the line to UTF-16 before it
 * starts anything. ChildWait::start takes over a process, and step has to be called until it
 * returns a letter, each time testing the current tick with codeDeadlinePassed.
 */
#include "viewer/transform/qcode_command.h"

#include "viewer/transform/command_bytes.h"

namespace ovra::viewer::transform {

bool splitPathParts(const std::string& path, PathParts& parts) {
  if (path.size() > kMaxCodePath || path.size() < 3 || path[1] != ':') return false;
  const size_t slash = path.rfind('\\');
  // A backslash at index 2, as in C:\file.ext, gives an empty folder; one at index 0 would lie
  // before the colon.
  if (slash == std::string::npos || slash < 2) return false;
  parts.full = path;
  parts.drive = path.substr(0, 1);
  parts.folder = path.substr(2, slash - 2);
  const std::string name = path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  parts.stem = dot == std::string::npos ? name : name.substr(0, dot);
  parts.extension = dot == std::string::npos ? std::string() : name.substr(dot);
  return true;
}

bool expandCommandLine(std::string_view commandTemplate, const PathParts& parts, std::string& commandLine) {
  commandLine.clear();
  bool quoted = false;
  for (size_t i = 0; i < commandTemplate.size(); ++i) {
    const char c = commandTemplate[i];
    if (c == '\r' || c == '\0') break;
    if (c != '%') {
      if (c == '"') quoted = !quoted;
      commandLine += c;
      continue;
    }
    // A "%" at the template's end yields a zero byte here, which the default case refuses, as it
    // does "%%".
    const char p = i + 1 < commandTemplate.size() ? commandTemplate[++i] : '\0';
    switch (p) {
      case '1': {
        const bool quote = !quoted && parts.full.find(' ') != std::string::npos;
        commandLine += quote ? "\"" + parts.full + "\"" : parts.full;
        break;
      }
      case '2': commandLine += parts.drive; break;
      case '3': commandLine += parts.folder; break;
      case '4': commandLine += parts.stem; break;
      case '5': commandLine += parts.extension; break;
      case '9': commandLine += parts.drive + ":" + parts.folder + "\\"; break;
      case 'c':
      case 'C': commandLine += "%c"; break;
      default: return false;
    }
  }
  return true;
}

std::unique_ptr<platform::Process> startCodeProgram(std::string_view commandTemplate, const std::string& path,
                                                    platform::Processes& processes,
                                                    platform::CodePages& codePages) {
  PathParts parts;
  std::string commandLine;
  std::u16string wide;
  // The length is checked after the conversion because the limit counts UTF-16 units, not UTF-8
  // bytes.
  if (!splitPathParts(path, parts) || !expandCommandLine(commandTemplate, parts, commandLine) ||
      !codePages.utf8ToUtf16(commandLine, wide) || wide.empty() || wide.size() > kMaxCodeCommandLine) {
    return nullptr;
  }
  return processes.startWide(wide);
}

bool readCodeOption(std::string_view fields, CodeOption& option, size_t& rest) {
  const CommandBytes line(fields);
  if (!line.commaWithin(0, 32, rest)) return false;
  const char letter = lowerAscii(line.at(0));
  option = letter == 'f' ? CodeOption::Format : letter == 'x' ? CodeOption::NoWait : CodeOption::Wait;
  return true;
}

bool codeDeadlinePassed(uint32_t startTick, uint32_t now) {
  // From start tick 0xFFFFF000 the deadline wraps to 0x388. Shifted, it is 0x80000388: a tick of
  // 0xFFFFF100 becomes 0x7FFFF100 and keeps waiting, while 0x389 becomes 0x80000389 and ends the
  // wait.
  uint32_t deadline = startTick + kCodeWaitMilliseconds;
  if (startTick >= 0xF0000000u) {
    deadline += 0x80000000u;
    now += 0x80000000u;
  }
  return now > deadline;
}

void ChildWait::start(std::unique_ptr<platform::Process> process, uint32_t startTick, bool wait) {
  process_ = std::move(process);
  startTick_ = startTick;
  exitCode_ = 1;
  wait_ = wait;
}

char ChildWait::step(uint32_t now) {
  if (wait_ && !codeDeadlinePassed(startTick_, now)) {
    uint32_t code = 1;
    // Returning here leaves exitCode_ untouched, so a wait cut off by the deadline answers "k"
    // from the 1 set in start. A null process gives the same answer at once.
    if (process_ && process_->exitCode(code) && code == platform::kStillActive) return 0;
    exitCode_ = code;
  }
  process_.reset();
  return exitCode_ == 0 ? 'u' : 'k';
}

}  // namespace ovra::viewer::transform
