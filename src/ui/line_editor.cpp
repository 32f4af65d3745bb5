/*
 * Runs a one-line text field as a loop: draw the visible part of the text, wait for one key or
 * mouse button, apply it, and repeat until a closing key. A key passes through three stages in
 * order: the plain editing action, its Shift variant on top of that result, and last the insertion
 * of a character. The cursor and the first visible column are kept as offsets into the text, with
 * the cursor never left of the view when a key is read.
 */
#include "ui/line_editor.h"

#include <algorithm>

#include "terminal/key_legend.h"
#include "ui/keyboard.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/text_output.h"

bool FullFieldBeep = false;

namespace {

constexpr std::string_view kHiddenLabel = "*?*";

// Alt+letter scan codes and the Polish letters they type (Mazovia bytes).
constexpr uint8_t kPolishScans[9] = {0x1E, 0x2E, 0x12, 0x26, 0x31, 0x18, 0x1F, 0x2D, 0x2C};
// Both letter tables run parallel to kPolishScans: the same index must mean the same key in all
// three.
constexpr uint8_t kPolishCapitals[9] = {0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1};
constexpr uint8_t kPolishSmall[9] = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7};

// The Polish letter of an Alt+letter scan code, 0 for any other code.
uint8_t PolishLetter(uint8_t scan, bool capital) {
  for (int i = 0; i < 9; ++i)
    if (kPolishScans[i] == scan) return capital ? kPolishCapitals[i] : kPolishSmall[i];
  return 0;
}

// One key as the editor sees it: a byte, or an extended key's scan code.
struct EditKey {
  uint8_t ch = 0;
  bool extended = false;
  uint8_t scan = 0;
};

EditKey NextKey() {
  while (!KeyPressed() && !MouseButtonDown(1) && !MouseButtonDown(2)) WaitForInput();
  EditKey k;
  if (KeyPressed()) {
    k.ch = ReadKey();
    if (k.ch == 0) {
      k.extended = true;
      k.scan = ReadKey();
    }
  }
  // A held button acts at once, without waiting for its release.
  if (MouseButtonDown(1)) k = {13, false, 0};
  if (MouseButtonDown(2)) k = {9, false, 0};
  return k;
}

void Erase(String255& s, int from, int count) {
  int len = static_cast<int>(s.size());
  if (from < 0 || from >= len || count <= 0) return;
  count = std::min(count, len - from);
  // The tail is copied before the resize cuts it off. Erasing 2 from position 1 of "abcd" keeps
  // "a", then adds "d" back.
  String255 rest(s.view().substr(from + count));
  s.resize(from);
  s += rest.view();
}

}  // namespace

void EditLine(int col, int row, int background, int field_width, int max_length, int polish_letters,
              std::string_view label, std::string_view initial, String255& text, uint8_t& key) {
  const int width = std::max(field_width, 1);
  const int max_len = std::clamp(max_length, 1, 255);

  HideMouse();
  // Copied first: `initial` may be a view of `text`.
  String255 start(initial.substr(0, max_len));
  text = start;
  int cursor = 0;
  int view_start = 0;
  bool beeped = false;

  GotoXY(col, row);
  const bool hidden = label == kHiddenLabel;
  int label_len = 0;
  if (!hidden) {
    WriteText(label);
    label_len = static_cast<int>(label.size());
  }
  TextBackground(background);

  const int field_col = col + label_len;
  for (;;) {
    HideCursor();
    GotoXY(field_col, row);
    const int len = static_cast<int>(text.size());
    // One asterisk per character keeps the cursor and view arithmetic the same in both modes.
    String255 shown = hidden ? String255(std::string(len, '*')) : text;

    // The view follows the cursor one column per cycle.
    if (cursor > view_start + width && max_len > view_start + width) ++view_start;
    // The cursor may rest one column past the field: with width 10 the view still starts at 0 for
    // cursor 10 and moves to 1 for cursor 11, provided max_len is above 10.
    if (cursor < view_start && view_start > 0) --view_start;
    const int view_end = view_start + width;

    const int visible = std::min(len, view_end) - view_start;
    if (visible > 0) WriteText(shown.view().substr(view_start, visible));
    // Blanks wipe what a longer text left behind: 4 visible characters in a field of 10 are
    // followed by 6 spaces.
    if (len - view_start >= 0 && len - view_start <= width - 1)
      WriteText(std::string(width - (len - view_start), ' '));

    GotoXY(field_col + cursor - view_start, row);
    ShowCursor();
    ShowMouse();

    EditKey k = NextKey();
    HideMouse();
    const bool shift = LeftShiftDown() || RightShiftDown();
    // Set once a key has served as an editing command, which bars it from the insertion step
    // below.
    bool edited = false;

    if (k.extended) {
      edited = true;
      switch (k.scan) {
        case term::kDel:
          Erase(text, cursor, 1);
          break;
        case term::kLeft:
          if (cursor > 0) --cursor;
          break;
        case term::kRight:
          if (cursor < len) ++cursor;
          break;
        case term::kHome:
          cursor = 0;
          view_start = 0;
          break;
        case term::kEnd:
          cursor = len;
          view_start = std::max(len - width, 0);
          break;
        case term::kPgUp:
          cursor = std::max(cursor - width, 0);
          view_start = std::max(view_start - width, 0);
          break;
        case term::kPgDn:
          cursor = std::min(cursor + width, len);
          view_start += width;
          // Near the end the view stops where the last full field of text begins, or at 0 for a
          // text shorter than the field.
          if (view_start + width > len) view_start = len - width < 1 ? 0 : len - width;
          break;
        default:
          edited = false;
          break;
      }
    } else if (k.ch == 8) {
      edited = true;
      if (cursor > 0) {
        Erase(text, cursor - 1, 1);
        --cursor;
      }
    }

    if (shift) {
      if (!k.extended && k.ch == 27) {
        // The view goes back to the start with the cursor; left where it
        // was, the field would keep showing text that is gone.
        text.clear();
        cursor = 0;
        view_start = 0;
        edited = true;
      } else if (!k.extended && k.ch == 8) {
        // The plain Backspace above has already removed one character, so this clears the rest of
        // the left side: "abc|de" becomes "ab|de", then "|de".
        Erase(text, 0, cursor);
        cursor = 0;
        view_start = 0;
      } else if (k.extended && k.scan == term::kDel) {
        // The plain Del has run first; cutting at the cursor drops everything that was to its
        // right.
        text.resize(cursor);
      } else if (k.extended && k.scan == term::kLeft) {
        cursor = 0;
        view_start = 0;
      } else if (k.extended && k.scan == term::kRight) {
        cursor = static_cast<int>(text.size());
        view_start = std::max(cursor - width, 0);
      }
    }

    const int new_len = static_cast<int>(text.size());
    const bool byte_key = !k.extended && k.ch >= 32;
    if (new_len == max_len && byte_key && !beeped) {
      if (FullFieldBeep) Beep(2);
      beeped = true;
    }
    // Re-arms the beep, so holding a key in a full field sounds once and not for each repeat.
    if (new_len < max_len) beeped = false;

    uint8_t insert = byte_key ? k.ch : 0;
    if (k.extended && polish_letters != 0 && k.scan >= 0x10 && k.scan <= 0x32)
      insert = PolishLetter(k.scan, shift);

    if (insert != 0 && !edited) {
      // Inserting into a full text pushes its last character out: with max_len 4, typing x at
      // position 1 of "abcd" gives "axbc" and cursor 2. At the very end the new character itself
      // is the one cut.
      String255 rest(text.view().substr(cursor));
      text.resize(cursor);
      text += insert;
      text += rest.view();
      if (static_cast<int>(text.size()) > max_len) text.resize(max_len);
      cursor = std::min(cursor + 1, max_len);
    }

    // Shift+Esc has only emptied the text and stays in the loop. The mouse buttons arrive here as
    // 13 and 9 from NextKey.
    if (!k.extended && (k.ch == 9 || k.ch == 13 || (k.ch == 27 && !shift))) {
      ShowMouse();
      key = k.ch;
      return;
    }
  }
}
