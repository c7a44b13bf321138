#pragma once
// Processes as the system offers them: start a program, open a running one by its id, ask for
// its executable and exit code, terminate it. Used by the viewer (starting its companions, finding
// ZTree's executable) and by the watchdog (killing and restarting a hung viewer).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ovra::platform {

// The exit code that GetExitCodeProcess reports while a process is still running.
constexpr uint32_t kStillActive = 259;

// An open process handle; closing it is destroying it. Closing never ends the process.
class Process {
 public:
  virtual ~Process() = default;
  // Full path of the process's main executable, in the ANSI code page.
  virtual bool executablePath(std::string& path) = 0;
  virtual bool terminate(uint32_t exitCode) = 0;
  // kStillActive while the process runs, its exit code afterwards.
  virtual bool exitCode(uint32_t& code) = 0;
};

// What CreateProcessA receives; an empty string is passed as "none". The child runs at normal
// priority, inherits no handles and gets this process's environment and empty startup information.
struct StartRequest {
  std::string applicationName;   // none: the command line's first word names the program
  std::string commandLine;       // none: the program gets no command line
  std::string currentDirectory;  // none: this process's current directory
};

// One process of a snapshot. Windows 9x gives the executable's full path, the NT family only its
// file name.
struct ProcessEntry {
  uint32_t processId = 0;
  std::string executable;
};

// What an opened process handle may do. Inspecting asks only to read the process's information and
// memory (its module path), which is granted where the right to end it is not.
enum class ProcessAccess { Inspect, Control };

class Processes {
 public:
  virtual ~Processes() = default;
  // Null when no process has this id or the system refuses the access.
  virtual std::unique_ptr<Process> open(uint32_t processId, ProcessAccess access) = 0;
  // Null when the program cannot be started; dropping the result leaves the child running.
  virtual std::unique_ptr<Process> start(const StartRequest& request) = 0;
  // CreateProcessW with no application name: the command line's first word names the program;
  // the rest as for start.
  virtual std::unique_ptr<Process> startWide(const std::u16string& commandLine) = 0;
  // Every process running now.
  virtual bool snapshot(std::vector<ProcessEntry>& processes) = 0;
};

}  // namespace ovra::platform
