#include "ui/keyboard.h"

#include "terminal/terminal.h"
#include "ui/screen.h"

namespace {
// The scan code still to be read after the 0 of an extended key.
int g_pending_scan = -1;
// The shift state of the key last read, or of the key whose legend HeldKey
// last reported: a key held with Alt is asked about before it is read.
uint8_t g_shift = 0;
}  // namespace

bool KeyPressed() { return g_pending_scan >= 0 || term::Current().KeyWaiting(); }

uint8_t ReadKey() {
  if (g_pending_scan >= 0) {
    uint8_t s = static_cast<uint8_t>(g_pending_scan);
    g_pending_scan = -1;
    return s;
  }
  term::Terminal& t = term::Current();
  while (!t.KeyWaiting()) WaitForInput();
  term::KeyEvent k = t.TakeKey();
  g_shift = k.shift;
  if (k.code == 0) g_pending_scan = k.scan;
  return k.code;
}

bool RightShiftDown() { return g_shift & term::kRightShift; }
bool LeftShiftDown() { return g_shift & term::kLeftShift; }
bool CtrlDown() { return g_shift & term::kCtrl; }
bool AltDown() { return g_shift & term::kAlt; }

uint8_t HeldKey() {
  term::Terminal& t = term::Current();
  if (g_pending_scan >= 0 || !t.KeyWaiting()) return 0;
  g_shift = t.PeekKey().shift;
  return t.PeekKey().legend;
}

void WaitKeyRelease() {}

void FlushKeyboard() {
  g_pending_scan = -1;
  g_shift = 0;
  term::Current().FlushKeys();
}

void WaitForInput() {
  PresentScreen();
  term::Current().Wait(250);
}

void SaveBreakVector() {}
void InstallBreakHandler() {}
void RestoreBreakHandler() {}
