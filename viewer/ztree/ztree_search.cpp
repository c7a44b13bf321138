// The search: ZTree's console windows by class and title, then the program behind each. Windows
// 9x names the console's owner by a helper process, so there the process snapshot is walked and
// ztw.exe may come later in it than the window's owner; the NT family names ZTree itself.

#include <algorithm>

#include "common/ascii_case.h"
#include "viewer/ztree/ztree_search.h"

namespace ovra::viewer::ztree {
namespace {

const char* consoleClass(OsFamily family) { return family == OsFamily::Win9x ? "tty" : "ConsoleWindowClass"; }

bool isZtreeProgram(const std::string& executable) {
  const std::string path = asciiLowered(executable);
  const size_t n = sizeof kZtreeProgram - 1;
  return path.size() >= n && path.compare(path.size() - n, n, kZtreeProgram) == 0;
}

// The module path of a running process; empty when it cannot be opened or asked.
std::string modulePath(platform::Processes& processes, uint32_t processId) {
  std::string path;
  const auto process = processes.open(processId, platform::ProcessAccess::Inspect);
  if (!process || !process->executablePath(path)) return {};
  return path;
}

// Up to three top-level console windows whose title holds "ZTreeWin", with their processes.
void collectCandidates(ZtreeClaim& claim, platform::Desktop& desktop) {
  claim.candidateCount = 0;
  platform::WindowHandle window = 0;
  for (int i = 0; i < kMaxWindowsPerSearch && claim.candidateCount < kMaxCandidates; ++i) {
    window = desktop.findWindow(consoleClass(claim.osFamily), window);
    if (window == 0) return;
    const std::string title = desktop.windowTitle(window, kMaxTitle);
    uint32_t processId = 0;
    if (title.find(kZtreeTitleMark) != std::string::npos && desktop.windowProcess(window, processId))
      claim.candidates[claim.candidateCount++] = {window, processId};
  }
}

const Candidate* candidateOf(const ZtreeClaim& claim, uint32_t processId) {
  const auto end = claim.candidates.begin() + claim.candidateCount;
  const auto it = std::find_if(claim.candidates.begin(), end,
                               [&](const Candidate& c) { return c.processId == processId; });
  return it == end ? nullptr : &*it;
}

// The NT family other than XP: each candidate's own module path. A refused claim ends the search
// for this tick.
bool claimByModulePath(ZtreeClaim& claim, ZbarLink& link, const LinkSystem& system) {
  for (size_t i = 0; i < claim.candidateCount; ++i) {
    const Candidate candidate = claim.candidates[i];
    const std::string executable = modulePath(system.processes, candidate.processId);
    if (isZtreeProgram(executable)) return claimZtree(claim, link, system.files, executable, candidate);
  }
  return false;
}

// Windows 9x and XP: the snapshot's walk. From the first candidate's process on, any ztw.exe is
// accepted for the candidate met last; XP's snapshot names programs without their folder, so there
// the module path is asked too. A refused claim goes on looking for the next candidate.
bool claimBySnapshot(ZtreeClaim& claim, ZbarLink& link, const LinkSystem& system) {
  std::vector<platform::ProcessEntry> processes;
  if (!system.processes.snapshot(processes)) return false;
  const Candidate* remembered = nullptr;
  for (const platform::ProcessEntry& p : processes) {
    if (const Candidate* c = candidateOf(claim, p.processId)) remembered = c;
    if (!remembered) continue;
    std::string executable = p.executable;
    if (!isZtreeProgram(executable) && claim.osFamily == OsFamily::Nt5)
      executable = modulePath(system.processes, p.processId);
    if (!isZtreeProgram(executable)) continue;
    if (claimZtree(claim, link, system.files, executable, *remembered)) return true;
    remembered = nullptr;
  }
  return false;
}

}  // namespace

bool searchAndClaim(ZtreeClaim& claim, ZbarLink& link, const LinkSystem& system) {
  collectCandidates(claim, system.desktop);
  if (claim.candidateCount == 0) return false;
  return claim.osFamily == OsFamily::NtOther ? claimByModulePath(claim, link, system)
                                             : claimBySnapshot(claim, link, system);
}

}  // namespace ovra::viewer::ztree
