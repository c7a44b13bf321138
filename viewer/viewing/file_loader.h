#pragma once
// Loading the selected file: its nature from its first bytes (and, for pictures, its name), the
// file window, and the line index of text, built at once for files that fit the window and one
// chunk per tick for larger ones.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "viewer/viewing/file_view_state.h"
#include "viewer/viewing/selected_file.h"

namespace ovra::viewer::viewing {

// Translation of Unicode, Word and HTML files into plain text. Called with the first bytes of
// the file in the file window and the file open; a translation closes the file, puts the
// translated text's file open in its place, its first bytes in the window and its size in
// `fileSize`.
enum class TranslationResult { NotTranslated, Translated, Failed };
class FileTranslator {
 public:
  virtual ~FileTranslator() = default;
  virtual TranslationResult translateFile(FileViewState& state, SelectedFile& selected,
                                          const ViewerBuffers& buffers) = 0;
};

// Until the translations exist: every file is shown as it is.
class NoTranslation final : public FileTranslator {
 public:
  TranslationResult translateFile(FileViewState&, SelectedFile&, const ViewerBuffers&) override {
    return TranslationResult::NotTranslated;
  }
};

// Decodes a picture candidate whose bytes are in the file window (the file already closed). True
// when the picture is shown; false makes the file Dump.
class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  virtual bool loadPicture(FileViewState& state, const ViewerBuffers& buffers) = 0;
};

struct LoadContext {
  FileTranslator* translator = nullptr;  // null: no translation
  PictureLoader* pictures = nullptr;     // null: every candidate is shown as Dump
  bool windowMinimized = false;          // no picture is decoded while minimized
  std::string_view damagedImagePath;     // the picture the previous viewer died in
};

// A picture by its name: a known extension, not marked as damaged, not the damaged picture.
// Writes the three-letter extension (upper case) to `extension` when given.
bool isImageCandidate(std::string_view pathUtf8, std::string_view damagedImagePath,
                      char* extension = nullptr);

// Loads the file named by the two forms of its path; sets the nature, the view, the size, the
// window, the line index, arms the CRC; the view starts at the top. False (nature none,
// `loadFailed`) for a missing, empty, unreadable or too large file.
bool loadSelectedFile(FileViewState& state, platform::FileSystem& files, const ViewerBuffers& buffers,
                      const std::string& pathUtf8, const std::u16string& pathWide,
                      const LoadContext& context);

// Nothing shown any more (a Y command took the record): the state of before any load, keeping the
// sticky Dump view, the glyph set and the layout.
void clearSelectedFile(FileViewState& state);

// One tick of background indexing while the nature is IndexingText. True when the nature or the
// line count changed (the caller redraws).
bool continueIndexing(FileViewState& state, platform::FileSystem& files, const ViewerBuffers& buffers);

// Reads the file window from `offset`, which becomes `windowOffset`. A failure keeps the old data.
bool loadFileWindow(FileViewState& state, platform::FileSystem& files, const ViewerBuffers& buffers,
                    uint32_t offset);

// The file again after its content changed under the view: same path, same view and position
// where the new nature allows them.
bool reloadSelectedFile(FileViewState& state, platform::FileSystem& files, const ViewerBuffers& buffers,
                        const LoadContext& context);

}  // namespace ovra::viewer::viewing
