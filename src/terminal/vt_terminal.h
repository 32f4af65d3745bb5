// The real terminal: raw keyboard input, xterm-style escape sequences out.
// The 80 x 25 cells are shown at the top-left of the alternate screen; only
// changed cells are sent, in one write per Present. Every set-up step is
// undone on every way out: Restore, destruction, exit, and the terminating
// and crash signals.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "terminal/input_decoder.h"
#include "terminal/terminal.h"

namespace term {

// The SGR sequence of a DOS attribute: foreground in the low four bits,
// background in the next three, blink in bit 7.
std::string SgrOfAttr(uint8_t attr);
// The sequences that draw every cell of cur that differs from prev (every
// cell when prev is null), starting from an unknown cursor position and colour.
std::string RenderDiff(const Cell* prev, const Cell* cur, const Glyphs& glyphs);

class VtTerminal : public Terminal {
 public:
  ~VtTerminal() override;
  VtTerminal(const VtTerminal&) = delete;
  VtTerminal& operator=(const VtTerminal&) = delete;

  // Puts the terminal back as it was found; later calls do nothing, and
  // afterwards the terminal neither draws nor reads.
  void Restore();

  void Present(const Cell* cells, const CursorState& cursor) override;
  void SetGlyphs(const Glyphs& glyphs) override;
  void Bell() override;
  void Delay(int ms) override;
  bool MouseAvailable() const override { return mouse_; }

 protected:
  void Fill(int timeout_ms) override;
  void FillNow() override;

 private:
  friend std::unique_ptr<VtTerminal> OpenVtTerminal(int in_fd, int out_fd);
  VtTerminal(int in_fd, int out_fd, bool mouse) : in_(in_fd), out_(out_fd), mouse_(mouse) {}
  bool SetUp();

  void Poll(int timeout_ms);
  void ReadInput();
  void TakeDecoded();
  void CheckSize();
  void WaitForRoom();
  void ShowNotice();
  void Draw(const Cell* cells, const CursorState& cursor);
  void WriteOut(const std::string& s);
  [[noreturn]] void HangUp();

  int in_;
  int out_;
  bool mouse_;
  bool active_ = false;
  int wake_read_ = -1;
  int wake_write_ = -1;
  termios saved_{};
  InputDecoder decoder_;

  int cols_ = kColumns;
  int rows_ = kRows;
  bool too_small_ = false;
  bool asked_resize_ = false;
  bool full_redraw_ = true;

  bool have_shown_ = false;
  std::array<Cell, kCells> shown_{};
  CursorState shown_cursor_;
  bool cursor_on_ = false;  // the terminal's cursor is visible now

  int64_t last_fill_now_ = -1000;
};

// The terminal on in_fd / out_fd (both must be terminals, normally the
// same one), set up for the program; nullptr when they are not terminals, the
// set-up fails, or another VtTerminal is open.
std::unique_ptr<VtTerminal> OpenVtTerminal(int in_fd = 0, int out_fd = 1);

}  // namespace term
