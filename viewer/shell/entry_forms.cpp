#include "viewer/shell/entry_forms.h"

#include "viewer/keys/command_decision.h"
#include "viewer/keys/keyboard_state.h"
#include "viewer/screen/glyph_text.h"
#include "viewer/shell/pane_commands.h"
#include "viewer/shell/y_command_duties.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::shell {
namespace {

constexpr int kCursorShownAbove = 20;  // of the tick's blink counter

// The typed path, read as its glyphs showed it, becomes the entry to view, as if ZTree had
// highlighted it: the next poll of zbar.dat shows it.
void viewFile(Viewer& v, platform::Os& os, const std::string& text) {
  ztree::rewriteZbarPath(v.zbar, os.files, screen::glyphTextToUtf8(text, v.view.oemAnsiSwap));
}

constexpr EntryForm kEntryForms[] = {
    {kViewFileForm, {"   View File", 256, "C:\\"}, viewFile},
    {kOutputNameForm, {"   Out.Fname", 256, "\\"}, completeOutputName},
    // The local Y commands: "|" marks where the cursor starts.
    {kSearchForm, {"   Arguments", 128, "Qsear,s,y,|,"}, completeLocalSearch},
    {kReplaceForm, {"   Arguments", 128, "Qrepl,y,|,,"}, completeLocalCommand},
    {kSortForm, {"   Arguments", 128, "Qsort,a,a2,1,|8"}, completeLocalCommand},
    {kSplitForm, {"   Arguments", 128, "Qspli,a,|1200,frac:00:.txt"}, completeLocalCommand},
};

}  // namespace

const EntryForm* entryForm(char letter) {
  for (const EntryForm& form : kEntryForms)
    if (form.letter == letter) return &form;
  return nullptr;
}

bool openEntryForm(Viewer& v, char letter) {
  const EntryForm* form = entryForm(letter);
  if (!form || v.dataEntry.open) return false;
  screen::OpenDataEntry(v.dataEntry, letter, form->look, v.screen.geometry.columns);
  v.screen.redrawFlags |= screen::kRedrawEverything;
  return true;
}

bool entryTyping(const Viewer& v) { return v.dataEntry.open && v.dataEntry.handshake == screen::kHandshakeTyping; }

void entryKey(Viewer& v, uint8_t code, uint8_t commandClass) {
  // ZTree passes its Sh/Ctrl keys; its "~" keys are its Alt keys.
  const bool altFromZtree = commandClass == keys::kClassAltFromZtree;
  const bool fromZtree = commandClass == keys::kClassCtrlFromZtree || altFromZtree;
  screen::EntryKeyModifiers m;
  m.ctrl = fromZtree || (commandClass & keys::kClassLocalCtrl);
  m.alt = altFromZtree || (commandClass & keys::kClassLocalAlt);
  m.capsLock = (v.keys.locks & keys::kCapsLock) != 0;
  const screen::EntryKeyResult result = screen::DataEntryKey(v.dataEntry, code, m, v.view.oemAnsiSwap);
  if (result.exitRequest) v.tick.exitRequested = true;
  v.screen.redrawFlags |= result.ended ? screen::kRedrawEverything : screen::kRedrawBottomLines;
  // The accents page explains what to type next, unless its "Annoy" link silenced it; so the help
  // pane goes with the entry only while that page may have been opened by it.
  const bool accentsPageOn = !v.panes.accentsPageSilenced;
  if (result.accentsHelp && accentsPageOn) openPage(v, screen::PageId::FloatingAccents);
  if (result.ended) {
    screen::ClosePane(v.panes, screen::SlotKind::Warning, v.screen.redrawFlags);  // the form's Note
    if (accentsPageOn) screen::ClosePane(v.panes, screen::SlotKind::Help, v.screen.redrawFlags);
  }
}

void restoreSuspendedRedirection(Viewer& v) {
  screen::DataEntry& e = v.dataEntry;
  if (!e.redirectionSuspended) return;
  e.redirectionSuspended = false;
  v.settings.focusRedirection = e.savedRedirection;
}

void stepDataEntry(Viewer& v, platform::Os& os) {
  screen::DataEntry& e = v.dataEntry;
  switch (screen::DataEntryTick(e)) {
    case screen::EntryTickStep::Nothing: return;
    case screen::EntryTickStep::TakeFocus:
      e.savedRedirection = v.settings.focusRedirection;
      e.redirectionSuspended = true;
      v.settings.focusRedirection = false;
      os.desktop.setForeground(v.placement.viewerWindow);
      v.screen.redrawFlags |= screen::kRedrawTopLines;
      return;
    case screen::EntryTickStep::Ended: break;
  }
  restoreSuspendedRedirection(v);
  const bool confirmed = screen::entryConfirmed(e);
  const std::string text = screen::entryText(e);
  const EntryForm* form = entryForm(e.form);
  screen::closeDataEntry(e);
  v.screen.redrawFlags |= screen::kRedrawEverything;
  v.placement.focusBackRequest = v.settings.focusRedirection;  // honoured once ZTree is known
  if (confirmed && form && form->complete) form->complete(v, os, text);
}

void drawDataEntryBox(Viewer& v) {
  if (!v.dataEntry.open) return;
  screen::drawDataEntry(v.screen, v.dataEntry, v.tick.blinkCounter > kCursorShownAbove, v.view.oemAnsiSwap);
}

}  // namespace ovra::viewer::shell
