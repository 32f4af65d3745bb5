// The window stack: up to 15 windows, each saving the cells under it.
// Handles are slot numbers 1..15; 0 means no window was opened.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "terminal/terminal.h"

struct SavedArea {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the rectangle, enlarged by the shadow
  int shadow = 0;                      // 0 none, 1 shadow
  std::array<term::Cell, term::kCells> image;  // the cells under the window
};

struct WindowStack {
  int max_windows = 15;
  std::array<std::unique_ptr<SavedArea>, 16> slots;  // index 1..15
  std::array<int, 17> order{};  // positions 1..count: bottom to top
  int count = 0;
};

extern WindowStack Windows;

// Empties the stack (toolkit start; every test starts clean).
void ResetWindowStack();

int OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int frame_bg, int frame_style,
               int inset, int shadow, std::string_view title, std::string_view bottom);
void CloseWindow();
// Makes an open window the top of the stack, so that CloseWindow removes it
// next, without changing the screen. Closing it then shows what the other
// windows would show had it never been opened. A handle that is not open, or
// the top window's, changes nothing.
void RaiseWindow(int handle);

// A dialog's window, closed when it goes out of scope. When the stack refuses
// it, the window is drawn all the same and the screen it covered is put back
// from a copy at the end, so no other window is closed and nothing is left.
class GuardedWindow {
 public:
  GuardedWindow(int x1, int y1, int x2, int y2, int fg, int bg, int frame_bg, int frame_style,
                int inset, int shadow, std::string_view title, std::string_view bottom);
  ~GuardedWindow();
  GuardedWindow(const GuardedWindow&) = delete;
  GuardedWindow& operator=(const GuardedWindow&) = delete;
  int handle() const { return handle_; }

 private:
  int handle_ = 0;
  std::unique_ptr<std::array<term::Cell, term::kCells>> backup_;
};
