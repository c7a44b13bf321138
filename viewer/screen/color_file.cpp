#include "viewer/screen/color_file.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/byte_reader.h"

namespace ovra::viewer::screen {
namespace {

constexpr int kValuesPerEntry = 8;

PaletteEntry& entryAt(ColorSchemes& colors, int index) {
  return colors.schemes[size_t(1 + index / kPaletteEntries)][size_t(index % kPaletteEntries)];
}

// Two colors from eight bytes that the callers hold in arrays of whole entries.
PaletteEntry entryFrom(const uint8_t* eightBytes) { return {loadLe32(eightBytes), loadLe32(eightBytes + 4)}; }

void parseRawForm(const uint8_t* bytes, size_t size, ColorSchemes& colors) {
  std::array<uint8_t, kColorFileRawBytes> raw{};
  std::copy_n(bytes, std::min(size, raw.size()), raw.begin());
  for (int i = 0; i < kColorFileEntries; ++i) entryAt(colors, i) = entryFrom(&raw[size_t(i) * 8]);
}

// A value is three characters taken as digits without checking them: each difference from '0'
// counts as an unsigned byte and the low 8 bits of the sum are kept, so a value above 255 wraps.
uint8_t valueOf(const uint8_t* three) {
  const auto digit = [](uint8_t c) { return uint32_t(uint8_t(c - '0')); };
  return uint8_t(digit(three[0]) * 100 + digit(three[1]) * 10 + digit(three[2]));
}

// One data line, without its line feed. After each value the commas are skipped and then exactly
// one more character (the separator: a space, or the line's CR). False when the line ends first.
bool parseDataLine(const uint8_t* line, size_t length, PaletteEntry& entry) {
  std::array<uint8_t, kValuesPerEntry> values{};
  size_t at = 0;
  for (uint8_t& value : values) {
    if (length < 3 || at > length - 3) return false;
    value = valueOf(line + at);
    at += 3;
    while (at < length && line[at] == ',') ++at;
    ++at;
  }
  entry = entryFrom(values.data());
  return true;
}

size_t lineEnd(const uint8_t* bytes, size_t size, size_t from) {
  const uint8_t* end = std::find(bytes + from, bytes + size, uint8_t('\n'));
  return size_t(end - bytes);
}

bool isZTreeMark(const uint8_t* bytes, size_t size) {
  return size >= 2 && (bytes[0] | 0x20) == 'z' && (bytes[1] | 0x20) == 't';
}

void parseTextForm(const uint8_t* bytes, size_t size, ColorSchemes& colors) {
  colors.followZTree = isZTreeMark(bytes, size);
  size_t at = colors.followZTree ? lineEnd(bytes, size, 0) + 1 : 0;
  for (int entry = 0; at < size && entry < kColorFileEntries; at = lineEnd(bytes, size, at) + 1) {
    if (bytes[at] < '0' || bytes[at] > '9') continue;
    PaletteEntry parsed;
    if (parseDataLine(bytes + at, lineEnd(bytes, size, at) - at, parsed))
      entryAt(colors, entry) = parsed;
    ++entry;
  }
}

}  // namespace

void parseColorFile(const uint8_t* bytes, size_t size, ColorSchemes& colors) {
  size = std::min<size_t>(size, kColorFileReadLimit);
  if (size < kColorFileTextFormSize) {
    colors.followZTree = false;
    parseRawForm(bytes, size, colors);
  } else {
    parseTextForm(bytes, size, colors);
  }
}

bool loadColorFile(platform::FileSystem& files, const std::string& path, ColorSchemes& colors) {
  bool read = false;
  if (auto file = files.open(path, platform::openMode(platform::AccessRead, platform::ShareRead,
                                                      platform::Disposition::OpenExisting))) {
    std::vector<uint8_t> bytes(kColorFileReadLimit);
    uint32_t filled = 0, done = 0;
    while (filled < kColorFileReadLimit &&
           file->read(bytes.data() + filled, kColorFileReadLimit - filled, done) && done > 0)
      filled += done;
    parseColorFile(bytes.data(), filled, colors);
    read = true;
  }
  for (ColorScheme& scheme : colors.schemes) applyFrameShade(scheme);
  return read;
}

}  // namespace ovra::viewer::screen
