// An in-memory terminal with a script of keys, mouse reports and checks.
// It drives the whole program in tests: each time the program waits for
// input, the next script item is delivered; waiting past the end of the
// script throws ScriptExhausted, so a test fails instead of hanging.
#pragma once

#include <stdexcept>
#include <string_view>

#include "terminal/terminal.h"

namespace term {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("headless terminal: input script exhausted") {}
};

class HeadlessTerminal : public Terminal {
 public:
  void Present(const Cell*, const CursorState& cursor) override {
    ++presents;
    last_cursor = cursor;
  }
  bool MouseAvailable() const override { return mouse_available; }
  void Bell() override { ++bells; }

  // Script items.
  HeadlessTerminal& Key(uint8_t code, uint8_t shift = 0);
  HeadlessTerminal& Ext(uint8_t scan, uint8_t shift = 0);
  HeadlessTerminal& Alt(char key);
  HeadlessTerminal& Ctrl(char letter);
  HeadlessTerminal& Text(std::string_view mazovia);
  HeadlessTerminal& Enter() { return Key(13); }
  HeadlessTerminal& Esc() { return Key(27); }
  HeadlessTerminal& MouseTo(int col, int row, uint8_t buttons);
  // Left button pressed and released at a 0-based cell.
  HeadlessTerminal& Click(int col, int row);
  HeadlessTerminal& Then(std::function<void()> check);

  bool ScriptDone() const { return script_.empty() && pending_.empty(); }
  std::size_t ScriptLeft() const { return script_.size() + pending_.size(); }

  bool mouse_available = true;
  int presents = 0;
  int bells = 0;
  CursorState last_cursor;

 protected:
  void Fill(int timeout_ms) override;

 private:
  std::deque<InputEvent> script_;
};

}  // namespace term

namespace term {

struct BatchStalled : std::runtime_error {
  BatchStalled() : std::runtime_error("batch run waits for input that cannot come") {}
};

// The screen of a batch run without a terminal: nothing is shown, no mouse,
// and every wait for a key gets Esc, so dialogs that need typing are
// cancelled. A run that keeps waiting anyway is stopped with BatchStalled.
class BatchTerminal : public Terminal {
 public:
  void Present(const Cell*, const CursorState&) override {}
  bool MouseAvailable() const override { return false; }

 protected:
  void Fill(int timeout_ms) override;

 private:
  int waits_ = 0;
};

}  // namespace term
