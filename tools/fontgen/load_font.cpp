// Opens a font file as the packages ship it: gzip-compressed or plain (zlib reads both).

#include <zlib.h>

#include <string>
#include <vector>

#include "tools/fontgen/source_font.h"

namespace ovra::fontgen {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool readAll(const std::string& path, std::vector<uint8_t>& bytes) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  int got = 0;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  // gzread returns 0 at the end of the data and a negative value on an error. Both end the loop,
  // so the last value decides the result.
  const bool ok = got == 0;
  gzclose(file);
  return ok;
}

}  // namespace

bool loadFont(const std::string& path, SourceFont& font) {
  std::vector<uint8_t> bytes;
  if (!readAll(path, bytes)) return false;
  // The format is chosen by the extension that remains once .gz is cut off: "a.psf.gz" goes to
  // parsePsf, and a name with neither known ending fails.
  const std::string name = endsWith(path, ".gz") ? path.substr(0, path.size() - 3) : path;
  if (endsWith(name, ".pcf")) return parsePcf(bytes, font);
  if (endsWith(name, ".psf")) return parsePsf(bytes, font);
  return false;
}

}  // namespace ovra::fontgen
