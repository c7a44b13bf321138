#pragma once
// The forms of the data entry line and the viewer's side of it. A form is one row of the table in
// entry_forms.cpp (its letter, how it looks, the Note page that opens with it) and one completion
// function that receives the confirmed text; the line itself, its keys and its handover of the
// focus are the same for every form.

#include <string>
#include <string_view>

#include "platform/os.h"
#include "viewer/screen/data_entry.h"
#include "viewer/shell/viewer.h"

namespace ovra::viewer::shell {

// Form letters.
constexpr char kViewFileForm = 'V';
constexpr char kOutputNameForm = 'O';
constexpr char kSearchForm = 'S';  // the local Y command forms, by the letters of their keys
constexpr char kReplaceForm = 'R';
constexpr char kSortForm = 'T';
constexpr char kSplitForm = 'P';

struct EntryForm {
  char letter;
  screen::EntryLook look;
  // Receives the text up to its first byte below 0x10 after Enter; never after a cancel.
  void (*complete)(Viewer& viewer, platform::Os& os, const std::string& text);
};

// The row of a form letter, nullptr for an unknown letter.
const EntryForm* entryForm(char letter);

// Opens a form when no entry is open; false otherwise (nothing changes then).
bool openEntryForm(Viewer& viewer, char letter);

// Whether keys go to the entry: it is open and has the focus (typing).
bool entryTyping(const Viewer& viewer);

// A key for the open entry, with the class it came with (local Ctrl and Alt, or a key ZTree
// passed, which is a Sh/Ctrl key).
void entryKey(Viewer& viewer, uint8_t code, uint8_t commandClass);

// The tick's focus handover (step 17): the viewer takes the focus before typing starts, with
// focus redirection suspended; after Enter or a cancel redirection comes back, the focus returns
// to ZTree when it is on, and the form's completion runs once.
void stepDataEntry(Viewer& viewer, platform::Os& os);

// On close while an entry is open: the suspended focus redirection is put back first, so that the
// settings keep it.
void restoreSuspendedRedirection(Viewer& viewer);

// The box over the bottom lines while an entry is open (after the lines themselves).
void drawDataEntryBox(Viewer& viewer);

}  // namespace ovra::viewer::shell
