#pragma once
// The viewer beside ZTree: focus redirection hands the focus back to ZTree after a click, the
// Z-order rule keeps the viewer on top while ZTree or the viewer is in front and sends it back
// when the user works elsewhere, and sliding moves the viewer out of the part of ZTree's window
// that ZTree is using (viewing, running a program, a menu, a split window).

#include <cstdint>

#include "platform/desktop.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::ztree {

enum class ZOrderState : uint8_t { Undecided = 0, LeftTop = 1, OnTop = 2 };

// ZTree's mode letters that move the viewer.
constexpr uint8_t kModeNormal = 'n';

struct Placement {
  platform::WindowHandle viewerWindow = 0;
  int32_t currentX = 0;          // where the viewer is placed: the user's x, plus the slide
  int32_t slideOffset = 0;       // pixels added to the user's x while slid
  bool slid = false;
  bool noSlide = false;          // /ns, the "No Slide" menu entry, Sh/Ctrl-8
  bool noBackZOrder = false;     // /nb: never to the bottom, only non-topmost
  ZOrderState zOrderState = ZOrderState::OnTop;  // the window is created topmost
  bool zOrderRequested = false;
  platform::ZOrder zOrderRequest = platform::ZOrder::Topmost;
  uint8_t lastZtreeMode = 0;

  uint8_t focusReturnCountdown = 0;  // ticks until the focus goes back to ZTree; 0: idle
  bool viewerHasFocus = false;       // the viewer keeps the focus (the focus field is red)
  bool focusBackRequest = false;     // start the focus return once a ZTree window is known

  // The windows and the mouse as last read (a failed read keeps the last values).
  platform::Point cursor;
  platform::Rect viewerRect;
  platform::Rect ztreeRect;          // empty without a ZTree
  uint8_t mouseOver = '0';           // '1' over ZTree's window and not over the viewer's
  bool cursorInViewer = false;
  platform::Point cursorInWindow;    // relative to the viewer's window while inside it
};

// What the slide needs of the two windows.
struct SlideGeometry {
  platform::Rect ztree;    // ZTree's window; empty without a ZTree
  int32_t baseX = 0;       // the viewer's x as the user placed it
  int32_t width = 0;       // the viewer's width
  int32_t top = 0;         // the viewer's top and bottom edges
  int32_t bottom = 0;
  int cellWidth = 5;       // of the viewer's font, for ZTree's split window ("7")
};

// The signed offset that moves the viewer clear of the part of ZTree's window in use for `mode`;
// 0 when the windows do not overlap (horizontally, and by more than 5 pixels vertically).
int32_t slideOffsetFor(const SlideGeometry& g, uint8_t mode);

// Moves the viewer to its slid or its own place (unless sliding is off) and lets the next
// foreground check place it again.
void slideAside(Placement& p, int32_t baseX);
void slideBack(Placement& p, int32_t baseX);

// True while a slide holds the window away from the user's place: it can then be neither moved
// nor resized.
inline bool slidAside(const Placement& p, int32_t baseX) { return p.slid && p.currentX != baseX; }

// /ns: the window stays where it is, not slid.
void stopSliding(Placement& p, int32_t baseX);
// Sh/Ctrl-8 and the "No Sliding" menu entry: turning sliding off resets the slide state as /ns
// does; turning it on again lets the next slide apply.
void toggleNoSlide(Placement& p, int32_t baseX);

// First step of the tick: a pending Z-order request is carried out when no modifier key is held,
// at the slid place or, when not slid, at the user's place (which moves may have changed since).
void applyZOrderRequest(Placement& p, platform::Desktop& desktop, bool modifierHeld, int32_t baseX,
                        int32_t windowY);

// Every tick while not minimized, after the cursor and the rectangles were read: the slide offset
// (ZTree's rectangle and the viewer's size from `p`), the slide when ZTree's mode letter changed,
// and where the mouse is (`mouseOver`, `cursorInViewer`, `cursorInWindow`).
void trackMouseAndSlide(Placement& p, uint8_t ztreeMode, int32_t baseX, int cellWidth);

// Every fourth tick: another program in front leaves the top (to the bottom, or only
// non-topmost with /nb or while not following ZTree); ZTree or the viewer in front slides by
// ZTree's mode and stays on top.
void checkForeground(Placement& p, platform::WindowHandle focus, platform::WindowHandle ztreeWindow,
                     uint8_t ztreeMode, FollowState followState, int32_t baseX);

// Gives the focus back to ZTree when redirection is on and ZTree's window exists. A handle taken
// from a record (remote mode has no other) is used only while the system knows the window.
void returnFocusToZtree(Placement& p, platform::Desktop& desktop, platform::WindowHandle ztreeWindow,
                        bool focusRedirection);

// One tick of the focus-return countdown; true when it ran out and the focus went back to ZTree.
bool stepFocusReturn(Placement& p, platform::Desktop& desktop, platform::WindowHandle ztreeWindow);

}  // namespace ovra::viewer::ztree
