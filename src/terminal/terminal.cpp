/*
 * Moves input from the back end's pending_ queue, oldest first, into the key buffer, the mouse
 * state or an action call.
 */
#include "terminal/terminal.h"

#include <cstdio>
#include <cstdlib>

namespace term {

namespace {
Terminal* g_current = nullptr;
}

Terminal& Current() {
  if (g_current == nullptr) {
    std::fputs("tekslaw: no terminal back end\n", stderr);
    std::abort();
  }
  return *g_current;
}

void SetCurrent(Terminal* t) { g_current = t; }

// The transfer stops at the first mouse or action event; keys behind it stay pending until Wait
// applies it.
bool Terminal::KeyWaiting() {
  if (!keys_.empty()) return true;
  FillNow();
  while (!pending_.empty() && pending_.front().kind == InputEvent::kKey) ApplyOne();
  return !keys_.empty();
}

// Needs a buffered key: front() on an empty deque is undefined.
KeyEvent Terminal::TakeKey() {
  KeyEvent k = keys_.front();
  keys_.pop_front();
  return k;
}

void Terminal::FlushKeys() {
  KeyWaiting();
  keys_.clear();
}

void Terminal::Wait(int timeout_ms) {
  if (pending_.empty()) Fill(timeout_ms);
  if (!pending_.empty()) ApplyOne();
}

void Terminal::ApplyOne() {
  // Taken off the queue before the action runs, so an action can use the queue.
  InputEvent e = std::move(pending_.front());
  pending_.pop_front();
  switch (e.kind) {
    case InputEvent::kKey:
      keys_.push_back(e.key);
      break;
    case InputEvent::kMouse:
      mouse_ = e.mouse;
      break;
    case InputEvent::kAction:
      if (e.action) e.action();
      break;
  }
}

}  // namespace term
