/*
 * Draws modal boxes, runs their input loops and paints scroll bars, all in the screen cell buffer.
 * MessageBox and AskYesNo size a window from their text, draw the buttons and hand RunDialogLoop
 * the matching click areas, then wait for an ending key code. In batch mode both return before any
 * drawing. ReportIoError builds its text with IoErrorMessage and goes through MessageBox, so it
 * follows the same batch switch. Drawing counts columns and rows from 1 but the mouse from 0, so
 * click and highlight coordinates differ by one. PressFg and PressBg are shared by the dialogs and
 * ClickedIn.
 */
#include "ui/message_box.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/string_ops.h"
#include "ui/window_stack.h"

int PressFg = 14;
int PressBg = 5;
DialogHooks Dialogs;

// Repeats the initial values above; the two places must be changed together.
void ResetPressColours() {
  PressFg = 14;
  PressBg = 5;
}

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

// The label comes in as UTF-8 and is converted here, because DrawButton counts one byte as one
// cell. DrawButton starts the text one column right of col.
void DrawDialogButton(int col, int row, int bg, std::string_view utf8_label) {
  DrawButton(col, row, 15, 1, 0, bg, bg, 14, 0, 0, Mz(utf8_label));
}

// A button as the dialog loop tests it: the 0-based mouse columns that press
// it (on the button row and its shadow row), the 1-based screen columns that
// show the press colours, and the answer it gives.
struct ClickArea {
  int mouse_x1, mouse_x2;
  int press_x1, press_x2;
  uint8_t answer;
};

// Reads keys and button clicks until an answer in `ends` comes; returns it.
// button_row is the 1-based screen row of the buttons.
uint8_t RunDialogLoop(int button_row, std::initializer_list<ClickArea> areas,
                      std::initializer_list<uint8_t> ends) {
  // 0 is in neither caller's list of ending answers, so the loop cannot end before a key or click
  // sets it. A key outside the list stays here harmlessly: Esc in MessageBox just leads to another
  // round.
  uint8_t answer = 0;
  for (;;) {
    bool active = false;
    if (KeyPressed()) {
      active = true;
      uint8_t key = ReadKey();
      if (key == 0) ReadKey();  // the scan code of an extended key
      else answer = key;
    }
    if (MouseButtonDown(1)) {
      active = true;
      for (const ClickArea& a : areas) {
        // button_row is 1-based, so button_row - 1 is the same row for the mouse and button_row is
        // the shadow row below it.
        if (MouseIn(a.mouse_x1, button_row - 1, a.mouse_x2, button_row)) {
          SetAttrArea(a.press_x1, button_row, a.press_x2, button_row, PressFg, PressBg);
          answer = a.answer;
          break;
        }
      }
      // Waits even when the click missed the buttons. Otherwise a held button would be handled
      // again in the next round, or by whatever runs after the dialog closes.
      WaitMouseRelease();
    }
    if (std::find(ends.begin(), ends.end(), answer) != ends.end()) return answer;
    // Waits only when the round found nothing to handle; after a key or click the loop looks again
    // first, as more keys may be queued.
    if (!active) WaitForInput();
  }
}

// Trims before converting, while a byte is still a character. Text that is empty or only blanks
// gives an empty string, which ReportInBatch uses to skip a line.
std::string TrimmedUtf8(std::string_view mazovia) {
  std::size_t first = mazovia.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = mazovia.find_last_not_of(' ');
  return MazoviaToUtf8(mazovia.substr(first, last - first + 1));
}

void ReportInBatch(std::string_view title, std::initializer_list<std::string_view> lines) {
  std::string title_utf8 = TrimmedUtf8(title);
  std::string joined;
  for (std::string_view line : lines) {
    std::string part = TrimmedUtf8(line);
    if (part.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += part;
  }
  if (Dialogs.report) {
    Dialogs.report(title_utf8, joined);
    return;
  }
  // An empty title also drops the colon. Title "Informacja" with lines "A", "" and "B" prints
  // "Informacja: A B".
  std::string out = title_utf8.empty() ? joined : title_utf8 + ": " + joined;
  out += '\n';
  std::fputs(out.c_str(), stderr);
}

// The floor of 20 leaves room for both AskYesNo buttons: with w = 20 the second label starts at
// col + 14, to the right of the first. Bytes count as cells, so the lines must already be Mazovia.
int TextWidth(std::initializer_list<std::string_view> lines) {
  int w = 20;
  for (std::string_view line : lines) w = std::max(w, static_cast<int>(line.size()));
  return w;
}

}  // namespace

void MessageBox(int col, int row, int fg, int bg, std::string_view title, std::string_view line1,
                std::string_view line2, std::string_view line3) {
  if (Dialogs.batch) {
    ReportInBatch(title, {line1, line2, line3});
    return;
  }
  int w = TextWidth({line1, line2, line3});
  // Seven rows fit three lines, and each empty line takes one off. With one line h is 5: text on
  // row + 2, button on row + 4, bottom edge on row + 5.
  int h = 7;
  for (std::string_view line : {line1, line2, line3})
    if (line.empty()) --h;
  // For w = 20 this gives col 30 and right 56.
  if (col == 0) col = 40 - w / 2;
  int right = col + w + 6;

  // The window object must outlive RunDialogLoop, so it is a named local whose destructor runs
  // once the answer is in.
  GuardedWindow window(col, row, right, row + h, fg, bg, bg, 2, 1, 1, title, "");
  int button_row = row + h - 1;
  DrawDialogButton(col + 2, button_row, bg, " Dobrze (*◄┘*)  ");
  int text_row = row + 2;
  for (std::string_view line : {line1, line2, line3}) {
    if (line.empty()) continue;
    WriteCentred(col, right, text_row++, fg, bg, line);
  }
  RunDialogLoop(button_row, {{col + 2, col + 11, col + 3, col + 13, kEnter}}, {kEnter});
}

bool AskYesNo(int col, int row, int fg, int bg, std::string_view line1, std::string_view line2,
              std::string_view title) {
  // Answers no without asking or reporting, so batch callers must be able to go on from a refusal.
  if (Dialogs.batch) return false;
  int w = TextWidth({line1, line2});
  int h = line2.empty() ? 5 : 6;
  if (col == 0) col = 40 - w / 2;
  int right = col + w + 6;

  GuardedWindow window(col, row, right, row + h, fg, bg, bg, 2, 1, 1, title, "");
  int button_row = row + h - 1;
  DrawDialogButton(col + 2, button_row, bg, " TAK (*◄┘*)   ");
  DrawDialogButton(col + w - 7, button_row, bg, " NIE (*ESC*)  ");
  if (!line1.empty()) WriteCentred(col, right, row + 2, fg, bg, line1);
  if (!line2.empty()) WriteCentred(col, right, row + 3, fg, bg, line2);
  // The mouse columns are 0-based: col + w - 7 is screen column col + w - 6, where the NIE label
  // begins. Its ten cells end at col + w + 3, but DrawButton puts the shadow on the last one, so
  // the press colours stop at col + w + 2.
  uint8_t answer = RunDialogLoop(button_row,
                                 {{col + 2, col + 10, col + 3, col + 11, kEnter},
                                  {col + w - 7, col + w, col + w - 6, col + w + 2, kEsc}},
                                 {kEnter, kEsc});
  return answer == kEnter;
}

// Searches the table in order and falls back to a general message for a code not listed. Code 0
// would get that message too, which is why ReportIoError filters it out first.
String255 IoErrorMessage(uint16_t code) {
  static const struct {
    uint16_t code;
    const char* text;
  } kMessages[] = {
      {2, "Nie odnaleziono zbioru !"},
      {3, "Nie odnaleziono ścieżki !"},
      {5, "Dostęp do zbioru nie jest dozwolony !"},
      {6, "Błędna operacja na zbiorze !"},
      {8, "Brak pamięci !"},
      {10, "Błędne środowisko !"},
      {11, "Błędny format !"},
      {12, "Błędny kod dostępu do zbioru !"},
      {15, "Błędne oznaczenie napędu !"},
      {18, "Brak większej liczby zbiorów !"},
      {100, "Błąd podczas odczytywania z dysku !"},
      {101, "Błąd podczas zapisywania na dysku !"},
      {103, "Plik nie jest otwarty !"},
      {150, "Dysk jest zabezpieczony przed zapisem !"},
      {151, "Nieznane urządzenie !"},
      {152, "Napęd nie jest gotowy !"},
      {154, "Błąd w danych !"},
      {155, "Błędne określenie napędu !"},
      {156, "Błąd podczas przeszukiwania dysku !"},
      {157, "Nieznany typ urządzenia !"},
      {158, "Nie odnaleziono sektora !"},
  };
  for (const auto& m : kMessages)
    if (m.code == code) return Mz(m.text);
  return Mz("Wystąpił nieprzewidziany błąd !");
}

int IoErrorsReported = 0;

bool ReportIoError(uint16_t code) {
  if (code == 0) return false;
  // Counted before the box opens, so errors are counted in batch mode as well.
  ++IoErrorsReported;
  MessageBox(0, 10, 14, 4, Mz("Informacja"), Mz("Błąd nr : ") + IntToStr(code),
             IoErrorMessage(code), "");
  return true;
}

// MouseIn runs first, so the LastMouse values are updated even when the button is up. The
// highlight is painted before the wait, to be there while the button is held, and is not undone
// here: the caller repaints if the area stays on screen.
bool ClickedIn(int x1, int y1, int x2, int y2, int button, bool wait_release, bool highlight) {
  if (!MouseIn(x1, y1, x2, y2) || !MouseButtonDown(button)) return false;
  // 0-based mouse cells one right and one down are the same cells 1-based.
  if (highlight) SetAttrArea(x1 + 1, y1 + 1, x2 + 1, y2 + 1, PressFg, PressBg);
  if (wait_release) WaitMouseRelease();
  return true;
}

namespace {

// round((a + b - 1) * (length - 2) / total), halves away from zero, kept
// within the track so that the thumb never covers an arrow.
int ThumbOffset(int length, int32_t a, int32_t total, int32_t b) {
  if (total <= 0) return 0;
  int64_t num = (static_cast<int64_t>(a) + b - 1) * (length - 2);
  int64_t den = total;
  int64_t t = num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
  return static_cast<int>(std::clamp<int64_t>(t, 0, std::max(0, length - 2)));
}

}  // namespace

// Returns the thumb offset for the caller to pass as prev_thumb next time; 255 forces a full
// repaint. The arrows sit on top and top + length, so the largest offset, length - 2, puts the
// thumb on the last track row, top + length - 1.
int VerticalScrollBar(int col, int top, int length, int prev_thumb, int32_t a, int32_t total,
                      int32_t b) {
  int t = ThumbOffset(length, a, total, b);
  if (t == prev_thumb && prev_thumb != 255) return t;
  WriteAt(col, top, 15, 0, "\x1E\x1E");
  WriteAt(col, top + length, 15, 0, "\x1F\x1F");
  FillArea(col, top + 1, col + 1, top + length - 1, 15, 0, 0xB1);
  WriteAt(col, top + 1 + t, 15, 0, "\xDB\xDB");
  return t;
}

int HorizontalScrollBar(int col, int row, int length, int prev_thumb, int32_t a, int32_t total,
                        int32_t b) {
  int t = ThumbOffset(length, a, total, b);
  if (t == prev_thumb && prev_thumb != 255) return t;
  WriteAt(col, row, 15, 0, "\x11");
  WriteAt(col + length, row, 15, 0, "\x10");
  FillArea(col + 1, row, col + length - 1, row, 15, 0, 0xB1);
  WriteAt(col + 1 + t, row, 15, 0, "\xDB");
  return t;
}

uint8_t WaitDialogButtons(int row, int ok_x1, int ok_x2, int cancel_x1, int cancel_x2) {
  // The click that led here may still be held and would otherwise count as a press on a button.
  WaitMouseRelease();
  for (;;) {
    if (KeyPressed()) {
      uint8_t key = ReadKey();
      if (key == 0) ReadKey();
      else if (key == 9 || key == 13 || key == 27) return key;
    } else if (MouseButtonDown(2)) {
      // Let go first, or the field it returns to would take it as Tab again.
      WaitMouseRelease();
      return 9;
    } else if (MouseButtonDown(1)) {
      if (ClickedIn(ok_x1, row, ok_x2, row, 1, true, true)) return 13;
      if (ClickedIn(cancel_x1, row, cancel_x2, row, 1, true, true)) return 27;
      // A press outside both buttons is used up here, so dragging it onto a button does not
      // trigger that button.
      WaitMouseRelease();
    } else {
      WaitForInput();
    }
  }
}
