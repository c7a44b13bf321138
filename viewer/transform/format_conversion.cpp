/*
 * Writes a converted copy of a file beside it, under the same name plus ".fmt".
 * acceptFormatCommand picks the conversion, first from the built-in pairs and then from the
 * definition text. FormatJob opens both files, and its step reads one region, passes it through
 * FormatConverter and flushes the output. Input pieces can end inside a number, a hex pair or a
 * run of spaces, so the converter keeps such leftovers in its members and finish settles them
 * after the last piece. A failed step removes the result.
 */
#include "viewer/transform/format_conversion.h"

#include "viewer/transform/command_bytes.h"
#include "viewer/transform/result_names.h"

namespace ovra::viewer::transform {
namespace {

constexpr uint64_t kLargestFormatSource = 2'147'483'647;
constexpr size_t kLongestNumber = 20;  // digits of 2^64 - 1
const char kHexDigits[] = "0123456789ABCDEF";

struct BuiltInPair {
  const char* from;
  const char* to;
  FormatKind kind;
  uint32_t tabStop;
};

const BuiltInPair kBuiltInPairs[] = {
    {"tb4", "spc", FormatKind::TabsToSpaces, 4}, {"tb8", "spc", FormatKind::TabsToSpaces, 8},
    {"spc", "tb4", FormatKind::SpacesToTabs, 4}, {"spc", "tb8", FormatKind::SpacesToTabs, 8},
    {"hex", "dec", FormatKind::HexToDecimal, 0}, {"hex", "txt", FormatKind::HexToText, 0},
    {"dec", "hex", FormatKind::DecimalToHex, 0}, {"txt", "hex", FormatKind::TextToHex, 0},
};

bool isSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int hexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  c |= 0x20;
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Letters after the third are ignored. A name cut by the line's end is filled up with "-", the
// carriage return 0x0D with bit 0x20 set, so "de" at the end becomes "de-"; digits already have
// that bit and stay as typed.
std::string threeLetters(const CommandBytes& line, size_t at) {
  std::string name;
  for (size_t k = 0; k < 3; ++k) name += lowerAscii(line.at(at + k));
  return name;
}

}  // namespace

FormatAccept acceptFormatCommand(std::string_view fields, bool ctrlY, std::string_view formatFile, FormatPlan& plan) {
  const CommandBytes line(fields);
  if (ctrlY || isTerminator(line.at(0))) return FormatAccept::Refused;
  size_t comma = 0;
  while (line.at(comma) != ',' && line.at(comma) != '\r') ++comma;
  if (line.at(comma) == '\r') return FormatAccept::Refused;
  const std::string from = threeLetters(line, 0), to = threeLetters(line, comma + 1);
  plan = FormatPlan{};
  for (const BuiltInPair& pair : kBuiltInPairs) {
    if (from == pair.from && to == pair.to) {
      plan.kind = pair.kind;
      plan.tabStop = pair.tabStop;
      return FormatAccept::Ok;
    }
  }
  auto table = std::make_shared<SubstitutionTable>();
  switch (findFormatDefinition(formatFile, from, to, *table)) {
    case FormatDefinition::Substitution:
      plan.kind = FormatKind::Substitution;
      plan.table = table;
      return FormatAccept::Ok;
    // Accepted, yet nothing is converted: FormatJob creates the result and its step ends at once,
    // leaving it empty.
    case FormatDefinition::CheckedOnly:
      plan.kind = FormatKind::CheckedOnly;
      return FormatAccept::Ok;
    case FormatDefinition::Missing:
    case FormatDefinition::Malformed: break;
  }
  return FormatAccept::Refused;
}

std::string readFormatFile(platform::FileSystem& files, const std::string& path) {
  std::string data(kFormatFileBytes, '\0');
  uint32_t done = 0;
  auto file = files.open(path, platform::openMode(platform::AccessRead, platform::ShareRead,
                                                  platform::Disposition::OpenExisting));
  // A file that is absent or fails to read gives an empty text, and one longer than
  // kFormatFileBytes is cut there.
  if (!file || !file->read(&data[0], uint32_t(data.size()), done)) done = 0;
  data.resize(done);
  return data;
}

bool FormatOutput::flush() {
  uint32_t done = 0;
  // A short write counts as a failure. ok_ is not set back to true here, so one bad flush makes
  // the later ones fail too.
  if (fill_ > 0 && (!file_->write(buffer_, fill_, done) || done != fill_)) ok_ = false;
  fill_ = 0;
  return ok_;
}

void FormatConverter::substitute(uint32_t unit, FormatOutput& out) {
  const SubstitutionTable& t = *plan_.table;
  const int32_t index = unit < t.entry.size() ? t.entry[unit] : -1;
  const Substitute& s = index >= 0 ? t.substitutes[size_t(index)] : t.notFound;
  if (s.remove) return;
  out.put(uint8_t(s.value & 0xFF));
  if (t.twoBytes) out.put(uint8_t(s.value >> 8));
}

bool FormatConverter::endToken(FormatOutput& out) {
  if (token_.empty()) return true;
  const bool fromHex = plan_.kind == FormatKind::HexToDecimal;
  // Sixteen hex digits fill 64 bits exactly, so the length alone rules out overflow here; decimal
  // needs the test in the loop.
  if (fromHex && token_.size() > 16) return false;
  uint64_t value = 0;
  for (char c : token_) {
    const int digit = fromHex ? hexValue(uint8_t(c)) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return false;
    // Tests before multiplying: with value 1844674407370955161 a next digit 5 gives 2^64 - 1 and
    // passes, while 6 is refused.
    if (!fromHex && value > (UINT64_MAX - uint64_t(digit)) / 10) return false;
    value = value * (fromHex ? 16 : 10) + uint64_t(digit);
  }
  token_.clear();
  char digits[24];
  size_t n = 0;
  const uint64_t base = fromHex ? 10 : 16;
  do {
    digits[n++] = kHexDigits[value % base];
    value /= base;
  } while (value != 0);
  // Digits were collected lowest first, so this zero comes out in front: 4095 gives "FFF" and is
  // written as "0FFF".
  if (!fromHex && n % 2 != 0) digits[n++] = '0';
  while (n > 0) out.put(uint8_t(digits[--n]));
  return true;
}

bool FormatConverter::convert(const uint8_t* data, uint32_t size, FormatOutput& out) {
  const uint32_t stop = plan_.tabStop;
  for (uint32_t i = 0; i < size && !bad_; ++i) {
    const uint8_t c = data[i];
    switch (plan_.kind) {
      case FormatKind::TabsToSpaces:
        if (c == '\t') {
          // At least one space is written: with stop 4, a tab in column 5 gives three and one in
          // column 4 gives four.
          do out.put(' ');
          while (++column_ % stop != 0);
        } else {
          out.put(c);
          column_ = c == '\n' || c == '\r' ? 0 : column_ + 1;
        }
        break;
      case FormatKind::SpacesToTabs:
        if (c == ' ') {
          ++spaces_;
          if (++column_ % stop == 0) {
            // A single space that happens to end at a stop stays a space: with stop 4, "abc d" is
            // unchanged, while "ab  c" gets a tab for its two spaces.
            out.put(spaces_ >= 2 ? '\t' : ' ');
            spaces_ = 0;
          }
        } else if (c == '\t') {
          spaces_ = 0;  // the tab reaches the same stop the pending spaces were heading for
          out.put(c);
          column_ += stop - column_ % stop;
        } else {
          for (; spaces_ > 0; --spaces_) out.put(' ');
          out.put(c);
          column_ = c == '\n' || c == '\r' ? 0 : column_ + 1;
        }
        break;
      case FormatKind::TextToHex:
        if (column_ > 0) out.put(' ');
        out.put(uint8_t(kHexDigits[c >> 4]));
        out.put(uint8_t(kHexDigits[c & 15]));
        if (++column_ == 16) {
          out.put("\r\n");
          column_ = 0;
        }
        break;
      case FormatKind::HexToText:
        if (isSpace(c)) {
          // Whitespace may separate pairs but not split one: "41 42" gives "AB", "4 1" is refused.
          bad_ = nibble_ >= 0;
        } else if (hexValue(c) < 0) {
          bad_ = true;
        } else if (nibble_ < 0) {
          nibble_ = hexValue(c);
        } else {
          out.put(uint8_t(nibble_ * 16 + hexValue(c)));
          nibble_ = -1;
        }
        break;
      case FormatKind::HexToDecimal:
      case FormatKind::DecimalToHex:
        if (isSpace(c)) {
          bad_ = !endToken(out);
          out.put(c);
        } else if (token_.size() < kLongestNumber) {
          token_ += char(c);
        } else {
          bad_ = true;
        }
        break;
      case FormatKind::Substitution:
        if (!plan_.table->twoBytes) {
          substitute(c, out);
        } else if (lowByte_ < 0) {
          lowByte_ = c;
        } else {
          substitute(uint32_t(lowByte_) | uint32_t(c) << 8, out);
          lowByte_ = -1;
        }
        break;
      case FormatKind::CheckedOnly: break;
    }
  }
  return !bad_;
}

bool FormatConverter::finish(FormatOutput& out) {
  switch (plan_.kind) {
    case FormatKind::SpacesToTabs:
      for (; spaces_ > 0; --spaces_) out.put(' ');
      break;
    case FormatKind::TextToHex:
      if (column_ > 0) out.put("\r\n");
      break;
    case FormatKind::HexToText: bad_ = bad_ || nibble_ >= 0; break;
    case FormatKind::HexToDecimal:
    // A number at the very end of the file has no whitespace after it, so it is written here.
    case FormatKind::DecimalToHex: bad_ = bad_ || !endToken(out); break;
    case FormatKind::Substitution:
      if (lowByte_ >= 0) substitute(~0u, out);  // a last odd byte matches no key
      break;
    default: break;
  }
  return !bad_;
}

bool FormatJob::start(const FormatPlan& plan, platform::FileSystem& files, platform::CodePages& codePages,
                      const std::string& path, uint8_t* input, uint8_t* output, uint32_t regionBytes) {
  files_ = &files;
  kind_ = plan.kind;
  input_ = input;
  output_ = output;
  regionBytes_ = regionBytes;
  offset_ = 0;
  const std::string result = path + ".fmt";
  const std::u16string source = widePath(codePages, path);
  result_ = widePath(codePages, result);
  // The source is checked before the result is opened, so a refusal here leaves an existing result
  // file untouched.
  if (result.size() > kMaxResultName || source.empty() || result_.empty() || !source_.open(files, source) ||
      source_.size() > kLargestFormatSource) {
    source_.close();
    return false;
  }
  file_ = files.openWide(result_, platform::openMode(platform::AccessReadWrite, platform::ShareNone,
                                                     platform::Disposition::OpenAlways, platform::FileHint::RandomAccess));
  // OpenAlways keeps the contents of an existing file, so the old result is cut to nothing first.
  if (!file_ || !file_->seek(0) || !file_->truncateHere()) {
    file_.reset();
    source_.close();
    return false;
  }
  converter_ = std::make_unique<FormatConverter>(plan);
  return true;
}

FormatStatus FormatJob::fail() {
  source_.close();
  // Opened with no sharing, the result has to be closed before it is removed.
  file_.reset();
  files_->removeWide(result_);
  return FormatStatus::Failed;
}

FormatStatus FormatJob::step() {
  uint32_t done = 0;
  if (kind_ != FormatKind::CheckedOnly) {
    if (!source_.readAt(offset_, input_, regionBytes_, done)) return fail();
    offset_ += done;
    // An empty read also ends the job, so a source that turned out shorter than its size cannot
    // loop forever.
    const bool last = offset_ >= source_.size() || done == 0;
    FormatOutput out(output_, regionBytes_, file_.get());
    // The flush belongs to each converting step, because out is local and its buffer region is
    // used again by the next one. finish runs only with the last piece, before that flush.
    if (!converter_->convert(input_, done, out) || (last && !converter_->finish(out)) || !out.flush()) return fail();
    if (!last) return FormatStatus::Running;
  }
  source_.close();
  file_.reset();
  return FormatStatus::Done;
}

}  // namespace ovra::viewer::transform
