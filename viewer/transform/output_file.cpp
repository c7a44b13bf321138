/*
 * Chooses the output file from a command's fields, the highlighted entry, a free dump name or
 * typed text, and can later check that the choice still opens. Only the name is kept, in
 * `output.name`, and an empty name means that no file is chosen. Where a file is opened, it is to
 * prove that the name works, and the name is stored only after that succeeds.
 */
#include "viewer/transform/output_file.h"

#include "viewer/transform/command_bytes.h"
#include "viewer/transform/result_names.h"

namespace ovra::viewer::transform {
namespace {

using platform::AccessReadWrite;
using platform::Disposition;
using platform::openMode;

bool openOutput(const OutputContext& at, const std::string& name, const platform::OpenMode& mode, bool empty) {
  const std::u16string wide = widePath(at.codePages, name);
  if (wide.empty()) return false;
  auto file = at.files.openWide(wide, mode);
  // The cut is made at the current position, so the seek to 0 must come first for the file to end
  // up empty.
  return file && (!empty || (file->seek(0) && file->truncateHere()));
}

}  // namespace

OutputAnswer acceptOutputCommand(OutputFile& output, std::string_view fields, bool ctrlY, const OutputContext& at) {
  if (ctrlY) return OutputAnswer::Syntax;
  // Cleared after the Ctrl-Y test: that refusal keeps the earlier name, while the later ones leave
  // no output chosen.
  output.name.clear();
  const CommandBytes line(fields);
  if (line.at(0) == '<' && line.at(1) == '?') {
    if (line.at(2) != '>' || !isTerminator(line.at(3)) || at.highlightedPath.size() > kMaxResultName)
      return OutputAnswer::Syntax;
    output.name = at.highlightedPath;
    return OutputAnswer::Done;
  }
  const std::string_view field = readNameField(fields, 0);
  if (field.empty()) return OutputAnswer::Syntax;
  const std::string name = placeBesideEntry(field, at.highlightedPath, at.entryIsDirectory);
  const bool absolute = field[0] == '\\' || (field.size() >= 2 && field[1] == ':');
  if ((!absolute && entryDirectory(at.highlightedPath, at.entryIsDirectory).empty()) ||
      name.size() > kMaxResultName) {
    return OutputAnswer::Syntax;
  }
  if (!openOutput(at, name, openMode(AccessReadWrite, platform::ShareNone, Disposition::OpenAlways), true))
    return OutputAnswer::FileProblem;
  output.name = name;
  return OutputAnswer::Done;
}

// True means that a chosen name was just dropped because it no longer opens; false covers both a
// working file and no choice at all. OpenExisting keeps the check from creating a file that has
// been deleted.
bool checkOutputFile(OutputFile& output, platform::FileSystem& files, platform::CodePages& codePages) {
  if (output.name.empty()) return false;
  const OutputContext at{files, codePages, {}, false};
  if (openOutput(at, output.name, openMode(AccessReadWrite, platform::ShareReadWrite, Disposition::OpenExisting),
                 false)) {
    return false;
  }
  output.name.clear();
  return true;
}

void chooseSelectedAsOutput(OutputFile& output, const OutputContext& at) {
  if (!at.entryIsDirectory && at.highlightedPath.size() <= kMaxResultName) output.name = at.highlightedPath;
}

bool chooseDumpFileAsOutput(OutputFile& output, const OutputContext& at) {
  output.name.clear();
  const std::string directory = entryDirectory(at.highlightedPath, at.entryIsDirectory);
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string name = directory + "dmp" + digit + ".txt";
    if (name.size() > kMaxResultName) return false;
    // CreateNew fails on an existing file, so with dmp0.txt and dmp1.txt present the loop settles
    // on dmp2.txt. Other failures to open also move on to the next digit.
    if (openOutput(at, name, openMode(AccessReadWrite, platform::ShareReadWrite, Disposition::CreateNew), false)) {
      output.name = name;
      return true;
    }
  }
  return false;
}

bool completeOutputNameEntry(OutputFile& output, std::string_view text, const OutputContext& at) {
  size_t end = 0;
  while (end < text.size() && uint8_t(text[end]) >= 0x10) ++end;
  text = text.substr(0, end);
  std::string name;
  if (text.size() >= 2 && text[1] == ':') {
    name = std::string(text);
  } else if (!text.empty() && text[0] == '\\') {
    const size_t slash = at.highlightedPath.rfind('\\');
    // The leading backslash serves as the separator after the entry's directory: with
    // "C:\docs\a.txt" highlighted, "\out.txt" becomes "C:\docs\out.txt".
    name = (slash == std::string::npos ? std::string() : at.highlightedPath.substr(0, slash)) + std::string(text);
  } else {
    return false;
  }
  // Text of neither accepted form has returned by now with the earlier name intact; from here a
  // failure leaves none.
  output.name.clear();
  if (name.size() > kMaxResultName ||
      !openOutput(at, name, openMode(AccessReadWrite, platform::ShareReadWrite, Disposition::OpenAlways), false)) {
    return false;
  }
  output.name = name;
  return true;
}

}  // namespace ovra::viewer::transform
