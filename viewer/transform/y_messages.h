#pragma once
// Every message a Y command answers ZTree with, and the letter written with it. The table is the
// one place the texts live, so that a test can walk them all.

#include <cstddef>
#include <cstdint>

namespace ovra::viewer::transform {

enum class YMessage : uint8_t {
  None,              // an answer by the letter alone
  BaseComma,
  NotRecognized,
  QsearSyntax,
  QreplSyntax,
  OutputFileError,
  SortType,
  QsortTextSyntax,
  QsortBinarySyntax,
  QspliSyntax,
  QoutpSyntax,
  QjoinSyntax,
  QcodeSyntax,
  QslidSyntax,
  YcmndFile,
  NoOutputFile,
  FileError,
  Count,
};

struct YMessageRow {
  YMessage id;
  uint8_t letter;    // "s" refused, "e" failed
  const char* text;  // zero-terminated, as it replaces the command line
};

// Indexed by YMessage.
extern const YMessageRow kYMessages[size_t(YMessage::Count)];

inline const YMessageRow& messageRow(YMessage id) { return kYMessages[size_t(id)]; }

// The answer of an ended command: a letter, with a message that replaces the command line or
// (None) alone.
struct YAnswer {
  uint8_t letter = 'k';
  YMessage message = YMessage::None;
};

inline YAnswer refusal(YMessage id) { return {messageRow(id).letter, id}; }

}  // namespace ovra::viewer::transform
