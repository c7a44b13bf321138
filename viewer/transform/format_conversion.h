#pragma once
// Qcode f: converts the highlighted file into path + ".fmt". The built-in names stand for:
//   tb4, tb8 -> spc   tabs expanded to stops of 4 or 8 columns;
//   spc -> tb4, tb8   a run of two or more spaces that reaches a stop becomes a tab;
//   txt -> hex        a hex dump, 16 bytes a line ("41 42 ..." and CR LF);
//   hex -> txt        its inverse (pairs of hex digits, whitespace between pairs ignored);
//   hex -> dec, dec -> hex   whitespace-separated numbers (up to 64 bits) rewritten, the
//                     whitespace kept; hex is written in capitals with an even number of digits.
// A kind "s" definition of Ovra.fmt converts through its substitution table; a kind "f"
// definition leaves the result empty. The conversion runs one chunk per step.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/code_pages.h"
#include "platform/file_system.h"
#include "viewer/transform/format_definitions.h"
#include "viewer/transform/source_file.h"

namespace ovra::viewer::transform {

enum class FormatKind : uint8_t {
  TabsToSpaces,
  SpacesToTabs,
  TextToHex,
  HexToText,
  HexToDecimal,
  DecimalToHex,
  Substitution,
  CheckedOnly,
};

struct FormatPlan {
  FormatKind kind = FormatKind::CheckedOnly;
  uint32_t tabStop = 8;
  std::shared_ptr<const SubstitutionTable> table;  // Substitution
};

enum class FormatAccept : uint8_t {
  Ok,
  Refused,      // the single byte "s"
  FileProblem,  // the single byte "e"
};

// The fields after the option field of "Qcode,f,": the "from" name (first three characters,
// ended by a comma) and the "to" name (ended by a comma or the carriage return). Refused under
// Ctrl-Y, for a first field that begins with a terminator, and for a pair that is neither built
// in nor defined in `formatFile` (the first 50,000 bytes of Ovra.fmt; empty when it is missing).
FormatAccept acceptFormatCommand(std::string_view fields, bool ctrlY, std::string_view formatFile, FormatPlan& plan);

// The first 50,000 bytes of Ovra.fmt; empty when it is missing or unreadable.
std::string readFormatFile(platform::FileSystem& files, const std::string& path);

// Writes converted bytes through a buffer (RegionB) into the result file.
class FormatOutput {
 public:
  FormatOutput(uint8_t* buffer, uint32_t capacity, platform::File* file)
      : buffer_(buffer), capacity_(capacity), file_(file) {}
  void put(uint8_t byte) {
    if (fill_ == capacity_) flush();
    buffer_[fill_++] = byte;
  }
  void put(std::string_view bytes) {
    for (char c : bytes) put(uint8_t(c));
  }
  bool flush();
  bool ok() const { return ok_; }

 private:
  uint8_t* buffer_;
  uint32_t capacity_;
  platform::File* file_;
  uint32_t fill_ = 0;
  bool ok_ = true;
};

// The conversion as a stream: any cut of the input into pieces gives the same output.
class FormatConverter {
 public:
  explicit FormatConverter(const FormatPlan& plan) : plan_(plan) {}
  // False when the input is not of the "from" format (hex digits, numbers).
  bool convert(const uint8_t* data, uint32_t size, FormatOutput& out);
  bool finish(FormatOutput& out);

 private:
  bool endToken(FormatOutput& out);
  void substitute(uint32_t unit, FormatOutput& out);

  FormatPlan plan_;
  uint32_t column_ = 0;
  uint32_t spaces_ = 0;       // spaces not written yet (spc -> tb)
  int nibble_ = -1;           // first digit of a hex pair (hex -> txt)
  std::string token_;         // number being read (hex <-> dec)
  int lowByte_ = -1;          // first byte of a two-byte unit (substitution)
  bool bad_ = false;
};

enum class FormatStatus : uint8_t { Running, Done, Failed };

class FormatJob {
 public:
  // Opens the highlighted file (below 2 GiB), held until the job ends, and creates or empties
  // path + ".fmt", which stays open. False (the single byte "e") when either fails or the name is
  // too long.
  bool start(const FormatPlan& plan, platform::FileSystem& files, platform::CodePages& codePages,
             const std::string& path, uint8_t* input, uint8_t* output, uint32_t regionBytes);
  // One chunk converted. Failed (the single byte "e"): a read or write failure or input that is
  // not of its format; the incomplete result is removed.
  FormatStatus step();

 private:
  FormatStatus fail();

  platform::FileSystem* files_ = nullptr;
  SourceFile source_;
  std::u16string result_;
  std::unique_ptr<platform::File> file_;
  std::unique_ptr<FormatConverter> converter_;
  FormatKind kind_ = FormatKind::CheckedOnly;
  uint8_t* input_ = nullptr;
  uint8_t* output_ = nullptr;
  uint32_t regionBytes_ = 0;
  uint64_t offset_ = 0;
};

}  // namespace ovra::viewer::transform
