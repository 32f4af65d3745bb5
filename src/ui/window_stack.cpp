#include "ui/window_stack.h"

#include "ui/mouse.h"
#include "ui/screen.h"

WindowStack Windows;

namespace {
constexpr uint8_t kShadowAttr = 0x08;
}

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
  if (x1 < 1 || sx2 > 80 || y1 < 1 || sy2 > 25 || sx2 < x1 || sy2 < y1) {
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

void RaiseWindow(int handle) {
  // Simple form until the cell-by-cell exchange is in place: only the top
  // window can be raised (a no-op).
  (void)handle;
}
