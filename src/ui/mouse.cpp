/*
 * Answers mouse questions from the terminal's current mouse state, with MousePresent as the switch
 * for them all. DetectMouse only reports whether a mouse is available; the caller has to set
 * MousePresent.
 */
#include "ui/mouse.h"

#include "terminal/terminal.h"
#include "ui/keyboard.h"

bool MousePresent = false;
int LastMouseCol = 0;
int LastMouseRow = 0;
int LastMouseButtons = 0;

void ResetMouseState() {
  MousePresent = false;
  LastMouseCol = LastMouseRow = LastMouseButtons = 0;
}

bool DetectMouse() { return term::Current().MouseAvailable(); }

// The terminal draws the pointer itself.
void ShowMouse() {}
void HideMouse() {}

void ReadMouse(int& col, int& row, int& buttons) {
  if (!MousePresent) {
    col = row = buttons = 0;
    return;
  }
  const term::MouseEvent& m = term::Current().Mouse();
  col = m.col;
  row = m.row;
  // The middle button alone is mask 4 and comes back as 3; other masks pass unchanged.
  buttons = m.buttons == 4 ? 3 : m.buttons;
}

int MouseColumn() { return MousePresent ? term::Current().Mouse().col : 0; }
int MouseRow() { return MousePresent ? term::Current().Mouse().row : 0; }

// All four bounds are inclusive. The event is stored in the LastMouse values on a miss too, with
// the buttons as the raw mask.
bool MouseIn(int x1, int y1, int x2, int y2) {
  if (!MousePresent) return false;
  const term::MouseEvent& m = term::Current().Mouse();
  LastMouseCol = m.col;
  LastMouseRow = m.row;
  LastMouseButtons = m.buttons;
  return m.col >= x1 && m.col <= x2 && m.row >= y1 && m.row <= y2;
}

bool MouseButtonDown(int button) {
  if (!MousePresent) return false;
  static const uint8_t kMask[4] = {0, 1, 2, 4};
  // Checked before kMask is indexed; entry 0 only fills the gap below button 1.
  if (button < 1 || button > 3) return false;
  return term::Current().Mouse().buttons & kMask[button];
}

// Returns at once without a mouse, since MouseButtonDown then answers false.
void WaitMouseRelease() {
  while (MouseButtonDown(1) || MouseButtonDown(2) || MouseButtonDown(3)) WaitForInput();
}
