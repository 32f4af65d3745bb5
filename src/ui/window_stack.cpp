#include "ui/window_stack.h"

#include <algorithm>

#include "ui/mouse.h"
#include "ui/screen.h"

WindowStack Windows;

namespace {

constexpr uint8_t kShadowAttr = 0x08;

int CellIndex(int x, int y) { return (y - 1) * 80 + (x - 1); }

SavedArea& AreaAt(int position) { return *Windows.slots[Windows.order[position]]; }

// The order position of an open window's handle, 0 when it is not open.
int PositionOf(int handle) {
  if (handle < 1 || handle > 15 || !Windows.slots[handle]) return 0;
  for (int p = 1; p <= Windows.count; ++p)
    if (Windows.order[p] == handle) return p;
  return 0;
}

// The saved rectangle: the body plus, with a shadow, two columns to the right
// and one row below (the strip).
bool InSaved(const SavedArea& a, int x, int y) {
  return x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2;
}

bool InBody(const SavedArea& a, int x, int y) {
  int bx2 = a.shadow ? a.x2 - 2 : a.x2;
  int by2 = a.shadow ? a.y2 - 1 : a.y2;
  return x >= a.x1 && x <= bx2 && y >= a.y1 && y <= by2;
}

// A strip cell that the shadow darkens: the bottom band from two columns in,
// the right band from one row down. The other strip cells (two at the
// bottom-left, two at the top-right) are holes that show what lies under.
bool InShadow(const SavedArea& a, int x, int y) {
  if (!a.shadow || !InSaved(a, x, y) || InBody(a, x, y)) return false;
  bool bottom_band = y == a.y2 && x >= a.x1 + 2;
  bool right_band = x >= a.x2 - 1 && y >= a.y1 + 1;
  return bottom_band || right_band;
}

// What a window's strip shows at a cell over the given cell: the shadow keeps
// the character and darkens the attribute; a hole shows the cell as it is.
term::Cell ThroughStrip(const SavedArea& a, int x, int y, term::Cell under) {
  if (InShadow(a, x, y)) under.attr = kShadowAttr;
  return under;
}

// Prepares one cell of the window at position w for becoming the top: the
// windows above it that cover the cell are stacked again, bottom to top, on
// what lies under the raised window, so each saves what it would cover had the
// raised window never been there; the raised window then saves what they
// show, which is what closing it must reveal. The screen itself keeps its look.
//
// A body hides everything under it, so the walk stops at the first body: from
// there up nothing changes and the screen already shows the result. Below it,
// strips pass the cell through, darkened unless the cell is a hole.
void RestackCell(int w, int x, int y) {
  int i = CellIndex(x, y);
  SavedArea& raised = AreaAt(w);
  term::Cell under = raised.image[i];
  for (int p = w + 1; p <= Windows.count; ++p) {
    SavedArea& a = AreaAt(p);
    if (!InSaved(a, x, y)) continue;
    a.image[i] = under;
    if (InBody(a, x, y)) {
      raised.image[i] = ScreenCells[i];
      return;
    }
    under = ThroughStrip(a, x, y, under);
  }
  raised.image[i] = under;
}

// The order entries above position w move down by one; w's window becomes the top.
void MoveToTop(int w) {
  int handle = Windows.order[w];
  for (int p = w; p < Windows.count; ++p) Windows.order[p] = Windows.order[p + 1];
  Windows.order[Windows.count] = handle;
}

}  // namespace

void ResetWindowStack() {
  for (auto& s : Windows.slots) s.reset();
  Windows.order.fill(0);
  Windows.count = 0;
  Windows.max_windows = 15;
}

int OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int frame_bg, int frame_style,
               int inset, int shadow, std::string_view title, std::string_view bottom) {
  HideMouse();
  if (Windows.count >= Windows.max_windows) {
    ShowMouse();
    return 0;
  }
  if (shadow != 1) shadow = 0;
  int sx2 = shadow > 0 ? x2 + 2 : x2;
  int sy2 = shadow > 0 ? y2 + 1 : y2;
  // The given rectangle must not be reversed either: the shadow's widening
  // must not let a window of negative size through.
  if (x1 < 1 || sx2 > 80 || y1 < 1 || sy2 > 25 || x2 < x1 || y2 < y1) {
    ShowMouse();
    return 0;
  }
  int handle = 1;
  for (; handle <= 15; ++handle) {
    bool used = false;
    for (int p = 1; p <= Windows.count; ++p) used |= Windows.order[p] == handle;
    if (!used) break;
  }
  Windows.count++;
  auto area = std::make_unique<SavedArea>();
  area->x1 = x1;
  area->y1 = y1;
  area->x2 = sx2;
  area->y2 = sy2;
  area->shadow = shadow;
  for (int y = y1; y <= sy2; ++y)
    for (int x = x1; x <= sx2; ++x) area->image[(y - 1) * 80 + (x - 1)] = CellAt(x, y);
  Windows.slots[handle] = std::move(area);
  Windows.order[Windows.count] = handle;
  Windows.order[Windows.count + 1] = 0;

  FillArea(x1, y1, x2, y2, fg, bg, ' ');
  DrawFrame(x1, y1, x2, y2, fg, frame_bg, frame_style, inset);
  if (!title.empty()) WriteCentred(x1, x2, y1, fg, frame_bg, title);
  if (!bottom.empty()) WriteCentred(x1, x2, y2, fg, frame_bg, bottom);
  if (shadow > 0) {
    SetAttrArea(x1 + 2, y2 + 1, x2 + 2, y2 + 1, kShadowAttr & 15, kShadowAttr >> 4);
    SetAttrArea(x2 + 1, y1 + 1, x2 + 2, y2 + 1, kShadowAttr & 15, kShadowAttr >> 4);
  }
  ShowMouse();
  return handle;
}

void CloseWindow() {
  HideMouse();
  if (Windows.count == 0) {
    ShowMouse();
    return;
  }
  int handle = Windows.order[Windows.count];
  SavedArea& a = *Windows.slots[handle];
  for (int y = a.y1; y <= a.y2; ++y)
    for (int x = a.x1; x <= a.x2; ++x) CellAt(x, y) = a.image[(y - 1) * 80 + (x - 1)];
  Windows.slots[handle].reset();
  Windows.order[Windows.count] = 0;
  Windows.count--;
  ShowMouse();
}

// Whether the raised window and each window above meet at a cell with body or
// strip, the cell is settled by the one walk in RestackCell.
void RaiseWindow(int handle) {
  int w = PositionOf(handle);
  if (w == 0 || w == Windows.count) return;
  HideMouse();
  const SavedArea& raised = AreaAt(w);
  for (int y = raised.y1; y <= raised.y2; ++y)
    for (int x = raised.x1; x <= raised.x2; ++x) RestackCell(w, x, y);
  MoveToTop(w);
  ShowMouse();
}

GuardedWindow::GuardedWindow(int x1, int y1, int x2, int y2, int fg, int bg, int frame_bg,
                             int frame_style, int inset, int shadow, std::string_view title,
                             std::string_view bottom) {
  handle_ = OpenWindow(x1, y1, x2, y2, fg, bg, frame_bg, frame_style, inset, shadow, title, bottom);
  if (handle_ != 0) return;
  backup_ = std::make_unique<std::array<term::Cell, term::kCells>>();
  std::copy(std::begin(ScreenCells), std::end(ScreenCells), backup_->begin());
  FillArea(x1, y1, x2, y2, fg, bg, ' ');
  DrawFrame(x1, y1, x2, y2, fg, frame_bg, frame_style, inset);
  if (!title.empty()) WriteCentred(x1, x2, y1, fg, frame_bg, title);
  if (!bottom.empty()) WriteCentred(x1, x2, y2, fg, frame_bg, bottom);
}

GuardedWindow::~GuardedWindow() {
  if (handle_ != 0) CloseWindow();
  else std::copy(backup_->begin(), backup_->end(), std::begin(ScreenCells));
  HideCursor();
}
