// PCF, the compiled font format of the X Window System: a table of contents followed by tables,
// each carrying its own format word (byte order, bit order, row padding, scan unit).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/byte_reader.h"
#include "tools/fontgen/source_font.h"

namespace ovra::fontgen {
namespace {

constexpr uint32_t kPcfAccelerators = 1u << 1;
constexpr uint32_t kPcfMetrics = 1u << 2;
constexpr uint32_t kPcfBitmaps = 1u << 3;
constexpr uint32_t kPcfEncodings = 1u << 5;
constexpr uint32_t kPcfBdfAccelerators = 1u << 8;

constexpr uint32_t kFormatGlyphPadMask = 3u;
constexpr uint32_t kFormatBigEndian = 1u << 2;
constexpr uint32_t kFormatMsbBitFirst = 1u << 3;
constexpr uint32_t kFormatScanUnitShift = 4;
constexpr uint32_t kFormatCompressedMetrics = 0x100u;

constexpr uint32_t kNoGlyph = 0xFFFF;

struct Metric {
  int leftBearing = 0, rightBearing = 0, advance = 0, ascent = 0, descent = 0;
};

struct TableEntry {
  uint32_t type = 0, offset = 0;
};

// Positions the reader after the format word of table `type`, with its byte order set.
bool openTable(ByteReader& in, const std::vector<TableEntry>& toc, uint32_t type, uint32_t& format) {
  for (const TableEntry& t : toc) {
    if (t.type != type) continue;
    in.seek(t.offset);
    in.setOrder(ByteOrder::Little);
    format = in.u32();
    in.setOrder((format & kFormatBigEndian) != 0 ? ByteOrder::Big : ByteOrder::Little);
    return in.ok();
  }
  return false;
}

Metric readMetric(ByteReader& in, bool compressed) {
  Metric m;
  if (compressed) {
    m.leftBearing = int(in.u8()) - 0x80;
    m.rightBearing = int(in.u8()) - 0x80;
    m.advance = int(in.u8()) - 0x80;
    m.ascent = int(in.u8()) - 0x80;
    m.descent = int(in.u8()) - 0x80;
  } else {
    m.leftBearing = in.s16();
    m.rightBearing = in.s16();
    m.advance = in.s16();
    m.ascent = in.s16();
    m.descent = in.s16();
    in.u16();  // attributes
  }
  return m;
}

bool readMetrics(ByteReader& in, const std::vector<TableEntry>& toc, std::vector<Metric>& metrics) {
  uint32_t format = 0;
  if (!openTable(in, toc, kPcfMetrics, format)) return false;
  const bool compressed = (format & kFormatCompressedMetrics) != 0;
  const uint32_t count = compressed ? in.u16() : in.u32();
  if (!in.has(size_t(count) * (compressed ? 5 : 12))) return false;
  metrics.resize(count);
  for (Metric& m : metrics) m = readMetric(in, compressed);
  return in.ok();
}

// The font's ascent and descent, from the BDF accelerators or else the plain ones.
bool readFontExtent(ByteReader& in, const std::vector<TableEntry>& toc, int& ascent, int& descent) {
  uint32_t format = 0;
  if (!openTable(in, toc, kPcfBdfAccelerators, format) &&
      !openTable(in, toc, kPcfAccelerators, format)) {
    return false;
  }
  in.seek(in.position() + 8);  // eight one-byte flags
  ascent = in.s32();
  descent = in.s32();
  return in.ok() && ascent >= 0 && descent >= 0;
}

// Maps glyph index to code point; fonts encoded by Unicode use the code point as encoding.
bool readEncodings(ByteReader& in, const std::vector<TableEntry>& toc,
                   std::vector<std::pair<uint32_t, char32_t>>& indexToCode) {
  uint32_t format = 0;
  if (!openTable(in, toc, kPcfEncodings, format)) return false;
  const int minByte2 = in.s16(), maxByte2 = in.s16();
  const int minByte1 = in.s16(), maxByte1 = in.s16();
  in.s16();  // default character
  if (!in.ok() || maxByte2 < minByte2 || maxByte1 < minByte1) return false;
  for (int byte1 = minByte1; byte1 <= maxByte1; ++byte1) {
    for (int byte2 = minByte2; byte2 <= maxByte2; ++byte2) {
      const uint32_t index = in.u16();
      if (index != kNoGlyph) indexToCode.emplace_back(index, char32_t(byte1 * 256 + byte2));
    }
  }
  return in.ok();
}

}  // namespace

bool parsePcf(const std::vector<uint8_t>& bytes, SourceFont& font) {
  ByteReader in(bytes);
  if (in.u32() != 0x70636601u) return false;  // "\1fcp" read little-endian
  const uint32_t tableCount = in.u32();
  if (!in.has(size_t(tableCount) * 16)) return false;
  std::vector<TableEntry> toc(tableCount);
  for (TableEntry& t : toc) {
    t.type = in.u32();
    in.u32();  // format, repeated in the table itself
    in.u32();  // size
    t.offset = in.u32();
  }

  std::vector<Metric> metrics;
  std::vector<std::pair<uint32_t, char32_t>> indexToCode;
  int ascent = 0, descent = 0;
  if (!readMetrics(in, toc, metrics) || !readFontExtent(in, toc, ascent, descent) ||
      !readEncodings(in, toc, indexToCode)) {
    return false;
  }

  uint32_t format = 0;
  if (!openTable(in, toc, kPcfBitmaps, format)) return false;
  const uint32_t glyphCount = in.u32();
  if (glyphCount != metrics.size() || !in.has(size_t(glyphCount) * 4 + 16)) return false;
  std::vector<uint32_t> offsets(glyphCount);
  for (uint32_t& o : offsets) o = in.u32();
  uint32_t dataSizes[4];
  for (uint32_t& s : dataSizes) s = in.u32();
  const size_t dataStart = in.position();
  const uint32_t dataSize = dataSizes[format & kFormatGlyphPadMask];
  if (!in.has(dataSize)) return false;
  const int rowPad = 1 << (format & kFormatGlyphPadMask);
  const int scanUnit = 1 << ((format >> kFormatScanUnitShift) & 3u);
  const bool msbBitFirst = (format & kFormatMsbBitFirst) != 0;
  // Bytes inside a scan unit are stored in the byte order; when that differs from the bit order
  // they are swapped back so the row reads left to right.
  const bool swapUnits = scanUnit > 1 && ((in.order() == ByteOrder::Big) != msbBitFirst);

  const auto glyphA = std::find_if(indexToCode.begin(), indexToCode.end(),
                                   [](const auto& e) { return e.second == U'A'; });
  font.width = glyphA == indexToCode.end() ? 0 : metrics[glyphA->first].advance;
  font.height = ascent + descent;
  if (font.width <= 0 || font.width > kMaxCellWidth || font.height <= 0) return false;

  for (const auto& [index, code] : indexToCode) {
    if (index >= glyphCount) return false;
    const Metric& m = metrics[index];
    const int inkWidth = m.rightBearing - m.leftBearing;
    const int inkRows = m.ascent + m.descent;
    if (inkWidth < 0 || inkRows < 0) return false;
    const int rowBytes = ((inkWidth + rowPad * 8 - 1) / (rowPad * 8)) * rowPad;
    const size_t start = size_t(offsets[index]);
    if (start > dataSize || size_t(rowBytes) * size_t(inkRows) > dataSize - start) return false;
    Bitmap cell(font.width, font.height);
    for (int r = 0; r < inkRows; ++r) {
      const uint8_t* row = bytes.data() + dataStart + start + size_t(r) * size_t(rowBytes);
      for (int x = 0; x < inkWidth; ++x) {
        int byteIndex = x / 8;
        if (swapUnits) byteIndex = (byteIndex / scanUnit) * scanUnit + scanUnit - 1 - byteIndex % scanUnit;
        const int bit = msbBitFirst ? 7 - x % 8 : x % 8;
        if ((row[byteIndex] >> bit) & 1) cell.set(m.leftBearing + x, ascent - m.ascent + r);
      }
    }
    font.glyphs[code] = std::move(cell);
  }
  return true;
}

}  // namespace ovra::fontgen
