/*
 * Builds PNG files as byte strings, from single chunks up to whole images, and reads fixture
 * files. simplePng compresses the rows into one IDAT and pngFile frames the result. Field values
 * are not checked, so files a decoder must refuse can be built too.
 */
#include "png_builder.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "common/crc32.h"

namespace ovra::images::test {
namespace {

std::string big32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

}  // namespace

std::string chunk(const std::string& type, const std::string& data) {
  // The CRC covers type and data, while the length counts the data alone.
  const std::string typed = type + data;
  return big32(uint32_t(data.size())) + typed + big32(crc32(typed.data(), typed.size()));
}

std::string ihdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                     uint8_t interlace) {
  // The braces keep the zero bytes, here compression and filter method 0.
  return big32(width) + big32(height) + std::string{char(depth), char(colorType), 0, 0, char(interlace)};
}

std::string zlibCompress(const std::string& raw, int level) {
  // Worst-case size; compress2 replaces it with the length written.
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
            uLong(raw.size()), level);
  out.resize(size);
  return out;
}

std::string pngFile(const std::string& ihdr, const std::vector<std::string>& chunks) {
  std::string file = "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr);
  for (const std::string& c : chunks) file += c;
  return file + chunk("IEND", "");
}

std::string simplePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                      const std::string& filtered, const std::vector<std::string>& extraChunks) {
  // Extra chunks go before IDAT, where PLTE and tRNS belong.
  std::vector<std::string> chunks = extraChunks;
  chunks.push_back(chunk("IDAT", zlibCompress(filtered)));
  return pngFile(ihdrData(width, height, depth, colorType), chunks);
}

std::string readFile(const std::string& path) {
  // A file that cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fixture(const std::string& relative) {
  return readFile(std::string(OVRA_FIXTURES_DIR) + "/" + relative);
}

}  // namespace ovra::images::test
