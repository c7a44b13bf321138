#pragma once
// The current output file: the name Qjoin appends to and the COM capture writes into, set by
// Qoutp, by the choices of the "What to use as "Output File"?" page and by the Out.Fname entry,
// and cleared when the file can no longer be opened.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/code_pages.h"
#include "platform/file_system.h"

namespace ovra::viewer::transform {

struct OutputFile {
  std::string name;          // UTF-8; empty when none is set
};

enum class OutputAnswer : uint8_t {
  Done,         // answer "k"
  Syntax,       // "s" with Qoutp's syntax message
  FileProblem,  // "e" with "Ycmnd file, - Check file attributes"
};

// The file system and code pages every setter needs, and the highlighted entry relative names
// are put beside.
struct OutputContext {
  platform::FileSystem& files;
  platform::CodePages& codePages;
  std::string highlightedPath;  // UTF-8
  bool entryIsDirectory = false;
};

// Qoutp: `fields` is the text after "Qoutp,". Under Ctrl-Y the name stays as it was; otherwise
// it is cleared first, so that a refusal leaves no output file set. "<?>" names the highlighted
// file without touching it; any other name is created or emptied.
OutputAnswer acceptOutputCommand(OutputFile& output, std::string_view fields, bool ctrlY, const OutputContext& at);

// The idle check of the tick: the output file is opened and closed again; true when it could not
// be and the name was cleared (the bottom line then needs redrawing), so that a deleted, moved or
// write-protected output file leaves the display.
bool checkOutputFile(OutputFile& output, platform::FileSystem& files, platform::CodePages& codePages);

// The page's "curr.selected": a file entry becomes the output file, untouched.
void chooseSelectedAsOutput(OutputFile& output, const OutputContext& at);

// The page's "\dmpX.txt": the first of dmp0.txt to dmp9.txt beside the entry that can be created
// as a new file. True when one was made (ZTree is then told to re-read its folder); otherwise no
// output file is set.
bool chooseDumpFileAsOutput(OutputFile& output, const OutputContext& at);

// The confirmed Out.Fname text: "X:..." is the whole name, "\..." goes after the folder of the
// highlighted path; any other text changes nothing. The file is opened or created without being
// emptied. True when it was (ZTree is then told to re-read its folder); on failure no output file
// is set.
bool completeOutputNameEntry(OutputFile& output, std::string_view text, const OutputContext& at);

}  // namespace ovra::viewer::transform
