// ovra_fontgen: builds Ovra.ovf from the bitmap fonts of the Debian font packages, and optionally
// a PNG preview of each size. See README.md.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/fontgen/code_pages.h"
#include "tools/fontgen/font_plan.h"
#include "tools/fontgen/glyph_set.h"
#include "tools/fontgen/ovf_file.h"
#include "tools/fontgen/png_preview.h"

namespace {

using namespace ovra::fontgen;

// The output path has no default and must be given; an empty previewDir means that no previews are
// written.
struct Options {
  std::string x11Dir = "/usr/share/fonts/X11/misc";
  std::string consoleDir = "/usr/share/consolefonts";
  std::string out;
  std::string previewDir;
  bool verbose = false;
};

const char kUsage[] =
    "usage: ovra_fontgen --out Ovra.ovf [--preview DIR] [--x11-dir DIR] [--console-dir DIR] "
    "[--verbose]\n";

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that takes a value matches only when another argument follows, so a trailing
    // "--out" falls through to the last branch and is rejected.
    const bool hasValue = i + 1 < argc;
    if (arg == "--verbose") o.verbose = true;
    else if (arg == "--out" && hasValue) o.out = argv[++i];
    else if (arg == "--preview" && hasValue) o.previewDir = argv[++i];
    else if (arg == "--x11-dir" && hasValue) o.x11Dir = argv[++i];
    else if (arg == "--console-dir" && hasValue) o.consoleDir = argv[++i];
    else return false;
  }
  return !o.out.empty();
}

// Loads the fonts of all sizes before any glyph is chosen, because a size may borrow from a font
// planned for another.
bool loadPlannedFonts(const Options& o, LoadedFonts& fonts) {
  for (const TargetSpec& t : kTargets) {
    for (const SourceSpec& s : t.sources) {
      if (s.file == nullptr) break;
      if (fonts.count(s.file) != 0) continue;
      const std::string path = (s.folder == FontFolder::Console ? o.consoleDir : o.x11Dir) + "/" + s.file;
      // Indexing the map creates the entry before the load, so a failed load leaves an unusable
      // font in it. The caller must not go on with the map after false.
      if (!loadFont(path, fonts[s.file])) {
        std::fprintf(stderr, "ovra_fontgen: cannot read the font %s\n", path.c_str());
        return false;
      }
    }
  }
  return true;
}

// Reports glyphs that did not come from the size's own fonts; false when one is missing.
bool report(const TargetSpec& t, const std::vector<GlyphOrigin>& origins, bool verbose) {
  // Indexed by GlyphOrigin::Kind, as is counts, so a change to the enumerators must be matched in
  // both arrays.
  static const char* const kHow[] = {"blank", "planned", "borrowed from", "scaled from", "MISSING"};
  int counts[5] = {};
  for (size_t g = 0; g < origins.size(); ++g) {
    const GlyphOrigin& o = origins[g];
    ++counts[o.kind];
    // The comparison relies on the order of the enumerators: Borrowed and Scaled come after Blank
    // and Planned. A missing glyph is printed even without --verbose.
    if (o.kind == GlyphOrigin::Missing || (verbose && o.kind >= GlyphOrigin::Borrowed)) {
      std::printf("  %s glyph %3zu (U+%04X) %s %s\n", t.name, g, unsigned(glyphCharacter(int(g))),
                  kHow[o.kind], o.font.c_str());
    }
  }
  std::printf("%s: %d from its fonts, %d borrowed, %d scaled, %d blank, %d missing\n", t.name,
              counts[GlyphOrigin::Planned], counts[GlyphOrigin::Borrowed], counts[GlyphOrigin::Scaled],
              counts[GlyphOrigin::Blank], counts[GlyphOrigin::Missing]);
  return counts[GlyphOrigin::Missing] == 0;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen does not lead to
  // fclose(nullptr).
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  const bool ok = !bytes.empty() && file &&
                  std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  if (!ok) std::fprintf(stderr, "ovra_fontgen: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    // Exit code 2 marks a wrong command line; the failures handled below return 1.
    return 2;
  }
  LoadedFonts fonts;
  if (!loadPlannedFonts(options, fonts)) return 1;

  std::vector<uint8_t> ovf;
  bool complete = true;
  for (const TargetSpec& t : kTargets) {
    std::vector<GlyphOrigin> origins;
    const std::vector<Bitmap> glyphs = buildGlyphSet(t, fonts, origins);
    // report stands on the left of && so that it runs for every size; the other way round, one
    // incomplete size would silence the reports of those after it.
    complete = report(t, origins, options.verbose) && complete;
    appendGlyphBlock(glyphs, ovf);
    const std::string preview = options.previewDir + "/Ovra-" + t.name + ".png";
    if (!options.previewDir.empty() && !writeFile(preview, previewPng(glyphs))) return 1;
  }
  // The font stays in memory up to this point, so an incomplete run leaves the output path
  // untouched, although previews may already be written. With 512 glyphs of two-byte rows, 98,304
  // bytes means that the eight heights must add up to 96.
  if (!complete || ovf.size() != kOvfSize) {
    std::fprintf(stderr, "ovra_fontgen: the font file is incomplete\n");
    return 1;
  }
  return writeFile(options.out, ovf) ? 0 : 1;
}
