// The terminal layer: the only code that knows how the screen and the input
// devices are reached. The program draws into an 80 x 25 cell buffer and reads
// keys in the DOS key model (a byte, or 0 and a scan code, plus the shift
// state); a back end shows the cells and turns input into that model.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

namespace term {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kCells = kColumns * kRows;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Shift-state bits, as the keyboard reports them.
enum ShiftBits : uint8_t {
  kRightShift = 0x01,
  kLeftShift = 0x02,
  kCtrl = 0x04,
  kAlt = 0x08,
};

// One key press. code 0 marks an extended key whose scan code is in scan.
// legend is the unshifted key-cap legend (letters as capitals), 0 if none.
struct KeyEvent {
  uint8_t code = 0;
  uint8_t scan = 0;
  uint8_t shift = 0;
  uint8_t legend = 0;
  bool operator==(const KeyEvent&) const = default;
};

// The mouse: 0-based cell position and the held buttons (1 left, 2 right, 4 middle).
struct MouseEvent {
  int col = 0;
  int row = 0;
  uint8_t buttons = 0;
  bool operator==(const MouseEvent&) const = default;
};

struct InputEvent {
  enum Kind { kKey, kMouse, kAction } kind = kKey;
  KeyEvent key;
  MouseEvent mouse;
  std::function<void()> action;  // run when reached (scripted test checks)
};

struct CursorState {
  bool visible = false;
  int col = 1;  // 1-based
  int row = 1;
};

using Glyphs = std::array<char32_t, 256>;

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the cells (only what changed since the last call needs to go out).
  virtual void Present(const Cell* cells, const CursorState& cursor) = 0;
  // The glyph of every cell byte.
  virtual void SetGlyphs(const Glyphs& glyphs) { glyphs_ = &glyphs; }
  virtual void Bell() {}
  virtual void Delay(int /*ms*/) {}
  virtual bool MouseAvailable() const = 0;
  virtual void SetPalette(int /*reg*/, int /*r*/, int /*g*/, int /*b*/) {}

  // Input. A key waiting is never removed by the test.
  bool KeyWaiting();
  const KeyEvent& PeekKey() const { return keys_.front(); }
  KeyEvent TakeKey();
  void FlushKeys();
  // Sleeps until one input event is available (or the timeout passes) and
  // applies it: a key joins the key buffer, a mouse report moves the mouse.
  void Wait(int timeout_ms);
  const MouseEvent& Mouse() const { return mouse_; }

 protected:
  // Adds input to pending_, waiting up to timeout_ms for some to arrive.
  virtual void Fill(int timeout_ms) = 0;
  // Adds whatever input is available without waiting.
  virtual void FillNow() {}

  std::deque<InputEvent> pending_;
  const Glyphs* glyphs_ = nullptr;

 private:
  void ApplyOne();

  std::deque<KeyEvent> keys_;
  MouseEvent mouse_;
};

// The back end the program uses.
Terminal& Current();
void SetCurrent(Terminal* t);

}  // namespace term
