/*
 * Lets the user pick the Polish letter standard of the source or target, pick the source format,
 * and maintain the list of user-defined standards. Both pick lists go through one keyboard and
 * mouse loop, whose accept callback can refuse a line and so keep the list open; the last line of
 * the standard list uses this to open the user chooser on top of it. The chooser reads the stored
 * records, passes a copy to the editor and rewrites the stored list after each accepted change.
 * Results go into the source or target slot and into App, which also remembers the dialog lines
 * between calls. Batch runs open none of these windows and get the cancelled result, except that
 * an external run can still take a user standard by its number.
 */
#include "standards/standard_dialogs.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/main_screen.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/string_ops.h"
#include "ui/text_output.h"
#include "ui/window_stack.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
// Scan codes arrive as a second ReadKey result after a first result of 0, so they must not be
// compared with the plain key codes above.
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanIns = 0x52;
constexpr uint8_t kScanDel = 0x53;

// A list of lines (UTF-8), each with its hot key; "-" is a separator, whose
// hot key is a blank.
struct ChoiceList {
  // Line numbers are 1-based throughout, so line n is lines[n - 1] and its hot key is hot_keys[n -
  // 1]; the two must stay the same length and in the same order.
  std::vector<const char*> lines;
  std::string_view hot_keys;
};

// The order of the lines matters: ChooseStandard turns the position, less the separators above it,
// into the standard's number. Adding, moving or removing a line therefore changes which built-in
// standard is loaded.
const ChoiceList kStandardList = {
    {
        "Mazovia           <M> IBM      ( CRLF )",
        "Latin 2           <L> IBM      ( CRLF )",
        "Strona kodowa 852 <8> IBM W95  ( CRLF )",
        "Microvex          <I> IBM      ( CRLF )",
        "Cyfromat (Tag)    <C> IBM      ( CRLF )",
        "CSK               <S> IBM      ( CRLF )",
        "DHN               <H> IBM      ( CRLF )",
        "-",
        "Amiga PL          <A> Amiga      ( LF )",
        "xJP               <X> Amiga      ( LF )",
        "-",
        "Apple PL          <P> Mackintosh ( CR )",
        "-",
        "Klub Atari        <R> Atari ST ( CRLF )",
        "-",
        "Bez ogonków       <B>",
        "Inny ...          <N>",
    },
    "ML8ICSH AX P R BN",
};
// The 1-based position of the last line, the one that opens the user chooser; it must follow any
// change to the number of lines above it.
constexpr int kUserStandardLine = 17;

const ChoiceList kFormatList = {
    {
        "Tekst              <T>",
        "D Base IV          <D>",
    },
    "TD",
};

bool IsSeparator(const ChoiceList& list, int line) {
  return std::string_view(list.lines[static_cast<std::size_t>(line - 1)]) == "-";
}

uint8_t AsciiUpper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// Runs a list dialog with its top-left corner at (left, top), starting on
// line `current` and leaving it on the last current line. Enter on a line
// (typed, by its hot key or by a click) ends the dialog when accept(line)
// says so. Returns Enter or Esc.
uint8_t RunChoiceList(const ChoiceList& list, std::string_view title, std::string_view bottom,
                      int top, int left, int& current, const std::function<bool(int)>& accept) {
  const int count = static_cast<int>(list.lines.size());
  int width = 21;
  // Measured on the converted text that WriteAt draws, because a UTF-8 line can have more bytes
  // than it has columns.
  for (const char* line : list.lines) width = std::max(width, static_cast<int>(Mz(line).size()));
  const int wc = App.WindowColour;
  GuardedWindow window(left, top, left + width + 3, top + count + 1, 15, wc, wc, 2, 0, 1, title, bottom);
  for (int i = 1; i <= count; ++i) {
    if (IsSeparator(list, i)) DrawSeparator(left, top + i, width, 15, wc, 2, 0);
    else WriteAt(left + 2, top + i, 15, wc, Mz(list.lines[static_cast<std::size_t>(i - 1)]));
  }
  auto mark = [&](int line, int bg) { SetAttrArea(left + 2, top + line, left + width + 1, top + line, 15, bg); };
  // current refers to the caller's variable, so each move is visible to the caller even if the
  // dialog then ends with Esc. The old line must lose its highlight before current changes.
  auto make_current = [&](int line) {
    mark(current, wc);
    current = line;
    mark(current, App.HighlightColour);
  };
  // The starting line comes from remembered state and may be 0 or lie on a separator: 0 becomes 1,
  // and in the standard list 8 moves on to 9.
  current = std::clamp(current, 1, count);
  while (IsSeparator(list, current)) current = current % count + 1;
  mark(current, App.HighlightColour);
  // Moves at least one line, wraps at both ends and passes over separators. In the standard list,
  // down from 7 skips 8 and lands on 9, down from 17 gives 1, and up from 1 gives 17.
  auto step = [&](int delta) {
    int line = current;
    do {
      line += delta;
      if (line < 1) line = count;
      if (line > count) line = 1;
    } while (IsSeparator(list, line));
    make_current(line);
  };

  for (;;) {
    // Button 2 acts as Esc. Waiting for its release keeps the same press from also acting on
    // whatever reads the mouse next.
    if (MouseButtonDown(2)) {
      WaitMouseRelease();
      return kEsc;
    }
    if (MouseButtonDown(1)) {
      int col = 0, row = 0, buttons = 0;
      ReadMouse(col, row, buttons);
      int line = row - top + 1;
      if (line >= 1 && line <= count && col >= left + 1 && col <= left + width - 1 &&
          !IsSeparator(list, line)) {
        make_current(line);
        WaitMouseRelease();
        // A refused line leaves the dialog running with that line highlighted.
        if (accept(line)) return kEnter;
        continue;
      }
    }
    if (!KeyPressed()) {
      WaitForInput();
      continue;
    }
    uint8_t key = ReadKey();
    if (key == 0) {
      uint8_t scan = ReadKey();
      if (scan == kScanUp) step(-1);
      else if (scan == kScanDown) step(1);
    } else if (key == kEnter) {
      if (accept(current)) return kEnter;
    } else if (key == kEsc) {
      return kEsc;
    } else {
      uint8_t upper = AsciiUpper(key);
      std::size_t at = upper == ' ' ? std::string_view::npos : list.hot_keys.find(static_cast<char>(upper));
      if (at != std::string_view::npos && !IsSeparator(list, static_cast<int>(at) + 1)) {
        make_current(static_cast<int>(at) + 1);
        if (accept(current)) return kEnter;
      }
    }
  }
}

// A letter's value as the editor shows it: 3 columns, right-aligned.
String255 ValueText(uint8_t value) { return RightPart(Blanks(3) + IntToStr(value), 3); }

// What the user standard chooser is asked to do.
enum class ChooserAction { kNone, kAccept, kCancel, kUp, kDown, kNew, kDelete, kEdit };

// Letters work in either case. Keys without a meaning here give kNone, which the chooser ignores.
ChooserAction ActionOfKey(uint8_t key) {
  switch (AsciiUpper(key)) {
    case kEnter:
    case 'A': return ChooserAction::kAccept;
    case kEsc:
    case 'J': return ChooserAction::kCancel;
    case 'N': return ChooserAction::kNew;
    case 'U': return ChooserAction::kDelete;
    case kBackspace:
    case 'E': return ChooserAction::kEdit;
    default: return ChooserAction::kNone;
  }
}

ChooserAction ActionOfScan(uint8_t scan) {
  switch (scan) {
    case kScanUp: return ChooserAction::kUp;
    case kScanDown: return ChooserAction::kDown;
    case kScanIns: return ChooserAction::kNew;
    case kScanDel: return ChooserAction::kDelete;
    default: return ChooserAction::kNone;
  }
}

// The chooser's buttons: where each one's focus mark and click row are
// (offsets from the chooser's corner), its colour and what it does.
struct ChooserButton {
  int dy;
  int bg;
  const char* label;
  ChooserAction action;
};
// The array order is also the order in which Tab walks the buttons.
constexpr ChooserButton kChooserButtons[] = {
    {1, 4, " (*A*)kceptuj    ", ChooserAction::kAccept},
    {3, 4, " Anulu(*j*)      ", ChooserAction::kCancel},
    {9, 1, " (*E*)dytuj      ", ChooserAction::kEdit},
    {11, 1, " (*U*)suń        ", ChooserAction::kDelete},
    {13, 1, " (*N*)owy        ", ChooserAction::kNew},
};

// Tab: a blinking mark walks over the buttons; Enter on one gives its
// action, Esc cancels, Tab after the last one ends the walk.
ChooserAction WalkChooserButtons(int x, int y) {
  // Only Enter and Esc end the walk early; any other key BlinkPrompt returns moves the mark to the
  // next button.
  for (const ChooserButton& b : kChooserButtons) {
    uint8_t key = BlinkPrompt(x + 33, y + b.dy, 15, b.bg, Mz("◄┘"));
    if (key == kEnter) return b.action;
    if (key == kEsc) return ChooserAction::kCancel;
  }
  return ChooserAction::kNone;
}

// Writes the records to the file; a failure is shown and gives false.
bool SaveUserStandards(const std::vector<UserStandardRecord>& records) {
  // The whole list is written each time, so the caller changes its list first and must undo that
  // change when this gives false.
  uint16_t code = WriteUserStandards(records);
  return !ReportIoError(code);
}

}  // namespace

// Fills the source or target slot and sets its standard number. Cancelling does not keep the
// earlier choice: it clears the letters and sets the number to 0.
void ChooseStandard(std::string_view title, bool source, int top, int left) {
  StandardSlot& slot = source ? SourceSlot() : TargetSlot();
  uint8_t& number = source ? App.SourceStandard : App.TargetStandard;
  uint8_t& remembered = source ? App.SourceDialogLine : App.TargetDialogLine;
  // Batch runs skip the dialog and keep this value, so they take the cancel branch below.
  uint8_t key = kEsc;
  if (!Dialogs.batch) {
    ShowHint(Mz("Wybór standardu polskich znaków"));
    int current = remembered;
    // For the user line, accepting means that ChooseUserStandard has already filled the slot; if
    // it gives false, the list stays open for another choice.
    key = RunChoiceList(kStandardList, title, Mz("Esc ◄┘"), top, left, current, [&](int line) {
      return line != kUserStandardLine || ChooseUserStandard(slot, 10, 5, 30, 8);
    });
    // Stored after Esc too, so the next dialog opens on the line last highlighted.
    remembered = static_cast<uint8_t>(current);
  }
  if (key == kEnter) {
    int n = remembered;
    for (int i = 1; i <= remembered; ++i)
      if (IsSeparator(kStandardList, i)) --n;
    // A number above the built-in ones means a user standard, whose letters are in the slot
    // already and must not be overwritten.
    if (n <= BuiltinStandardCount) LoadBuiltinStandard(static_cast<uint8_t>(n), slot);
    number = static_cast<uint8_t>(n);
  } else {
    slot.letters.fill(0);
    number = 0;
  }
}

int ChooseFormat(std::string_view title, int top, int left) {
  if (Dialogs.batch) return 0;
  ShowHint(Mz("Wybór formatu pliku źródłowego"));
  int current = App.SourceFormat;
  uint8_t key = RunChoiceList(kFormatList, title, "", top, left, current, [](int) { return true; });
  if (key != kEnter) return 0;
  App.SourceFormat = static_cast<uint8_t>(current);
  return current;
}

bool ChooseUserStandard(StandardSlot& slot, int x, int y, int ex, int ey) {
  std::vector<UserStandardRecord> records;
  // The error is kept and reported later, once on whichever path is taken.
  const uint16_t open_error = OpenUserStandards(records);
  // The slot's address tells which command-line number applies; a slot that is neither source nor
  // target has none and gets the interactive chooser.
  int given = &slot == &SourceSlot() ? App.CmdSourceStandard
              : &slot == &TargetSlot() ? App.CmdTargetStandard
                                       : 0;
  if (App.ExternalMode && given != 0) {
    ReportIoError(open_error);
    // User standards are numbered after the built-in ones, so BuiltinStandardCount + 2 means the
    // second record. A number outside the records gives the message and false.
    int i = given - BuiltinStandardCount;
    if (i >= 1 && i <= static_cast<int>(records.size())) {
      slot = RecordSlot(records[static_cast<std::size_t>(i - 1)]);
      App.ChosenUserStandard = static_cast<uint8_t>(i);
      return true;
    }
    MessageBox(25, 7, 15, 2, Mz(" Komunikat "), Mz("Standard o podanym numerze"),
               Mz("jest niezdefiniowany !"), "");
    App.ChosenUserStandard = 0;
    return false;
  }
  // The chooser starts on the standard last loaded; until one is accepted, none is.
  int line = std::clamp<int>(App.ChosenUserStandard, 1, MaxUserStandards);
  App.ChosenUserStandard = 0;
  if (ReportIoError(open_error) || Dialogs.batch) return false;
  // An empty list is only announced; the chooser still opens so that a first standard can be
  // added.
  if (records.empty())
    MessageBox(25, 7, 15, 2, Mz(" Komunikat "), Mz("Brak standardów zdefiniowanych"),
               Mz("przez użytkownika !"), "");

  const int wc = App.WindowColour;
  GuardedWindow window(x, y, x + 38, y + 15, 15, 7, 7, 2, 1, 1, Mz(" Standard użytkownika "),
                     Mz("◄┘ Esc BS Ins Del ↕ TAB"));
  auto count = [&] { return static_cast<int>(records.size()); };
  auto draw = [&] {
    for (const ChooserButton& b : kChooserButtons)
      DrawButton(x + 22, y + b.dy, 15, b.bg, 0, 7, 7, 14, 0, 0, Mz(b.label));
    FillArea(x + 2, y + 1, x + 21, y + 14, 15, wc, ' ');
    for (int i = 1; i <= count(); ++i)
      WriteAt(x + 2, y + i, 15, wc, RecordName(records[static_cast<std::size_t>(i - 1)]));
    if (count() > 0) {
      line = std::clamp(line, 1, count());
      SetAttrArea(x + 2, y + line, x + 21, y + line, 15, App.HighlightColour);
    }
  };
  // Does no range check, so callers must ensure there is a record and pass a target from 1 to
  // count().
  auto move_to = [&](int target) {
    SetAttrArea(x + 2, y + line, x + 21, y + line, 15, wc);
    line = target;
    SetAttrArea(x + 2, y + line, x + 21, y + line, 15, App.HighlightColour);
  };
  draw();

  UserStandardRecord buffer;
  for (;;) {
    ChooserAction action = ChooserAction::kNone;
    if (KeyPressed()) {
      uint8_t key = ReadKey();
      if (key == 0) action = ActionOfScan(ReadKey());
      else if (key == kTab) action = WalkChooserButtons(x, y);
      else action = ActionOfKey(key);
    } else if (MouseButtonDown(1)) {
      for (const ChooserButton& b : kChooserButtons) {
        if (ClickedIn(x + 22, y + b.dy - 1, x + 33, y + b.dy - 1, 1, true, true)) {
          action = b.action;
          break;
        }
      }
      if (action == ChooserAction::kNone) {
        // A click below the last record selects the last one: with 3 records, a click on the tenth
        // row gives min(10, 3) = 3.
        if (MouseIn(x + 1, y, x + 20, y + 13) && count() > 0)
          move_to(std::min(MouseRow() - y + 1, count()));
        WaitMouseRelease();
      }
    } else {
      WaitForInput();
      continue;
    }

    switch (action) {
      case ChooserAction::kAccept:
        if (count() == 0) return false;
        App.ChosenUserStandard = static_cast<uint8_t>(line);
        slot = RecordSlot(records[static_cast<std::size_t>(line - 1)]);
        return true;
      case ChooserAction::kCancel:
        return false;
      case ChooserAction::kUp:
        if (count() > 0) move_to(line > 1 ? line - 1 : count());
        break;
      case ChooserAction::kDown:
        if (count() > 0) move_to(line < count() ? line + 1 : 1);
        break;
      case ChooserAction::kNew:
        if (count() >= MaxUserStandards) {
          MessageBox(25, 10, 15, 2, Mz(" Komunikat "), Mz("Brak wolnego miejsca"),
                     Mz("na nowy standard !"), "");
        } else {
          buffer = UserStandardRecord{};
          if (EditUserStandard(buffer, ex, ey) == kEnter) {
            records.push_back(buffer);
            // A failed save takes the new record out again, so the list shown does not hold a
            // record that was not stored.
            if (!SaveUserStandards(records)) records.pop_back();
          }
        }
        draw();
        break;
      case ChooserAction::kDelete:
        if (count() > 0 &&
            AskYesNo(x + 5, y + 5, 15, 2, Mz("Usunąć ten standard ?"), "", Mz(" Pytanie "))) {
          auto at = records.begin() + (line - 1);
          UserStandardRecord removed = *at;
          // erase returns the position after the removed record, and inserting there on a failed
          // save puts the record back in its old place.
          at = records.erase(at);
          if (!SaveUserStandards(records)) records.insert(at, removed);
        }
        draw();
        break;
      case ChooserAction::kEdit:
        if (count() > 0) {
          // The reference stays valid through the edit because nothing here adds or removes
          // records.
          UserStandardRecord& record = records[static_cast<std::size_t>(line - 1)];
          buffer = record;
          if (EditUserStandard(buffer, ex, ey) == kEnter) {
            UserStandardRecord before = record;
            record = buffer;
            if (!SaveUserStandards(records)) record = before;
          }
        }
        draw();
        break;
      case ChooserAction::kNone:
        break;
    }
  }
}

// Edits a copy and returns Enter or Esc; buffer changes only on Enter, so the caller need not
// restore it after Esc.
int EditUserStandard(UserStandardRecord& buffer, int ex, int ey) {
  if (Dialogs.batch) return kEsc;
  const int wc = App.WindowColour;
  const int hc = App.HighlightColour;
  UserStandardRecord edited = buffer;
  GuardedWindow window(ex, ey, ex + 42, ey + 8, 15, 3, 3, 2, 1, 1, Mz(" Edycja standardu "), "");
  WriteAt(ex + 37, ey + 8, 15, 3, "Tab");
  DrawButton(ex + 2, ey + 7, 15, 1, 0, 3, 3, 14, 0, 0, Mz(" Akceptuj (*◄┘*)  "));
  DrawButton(ex + 17, ey + 7, 15, 4, 0, 3, 3, 14, 0, 0, Mz(" Anuluj (*Esc*)  "));
  // Letter i (0..17): small letters on the upper pair of rows, capitals below.
  auto value_col = [&](int i) { return ex + 4 * (i % 9 + 1) + 1; };
  // Each letter has a 4-column cell, nine to a row: letter 0 is at ex + 5, ey + 3, letter 9 right
  // below it at ey + 5, and letter 17 at ex + 37, ey + 5.
  auto value_row = [&](int i) { return ey + (i < 9 ? 3 : 5); };
  // The labels come from the dictionary slot, not from the record being edited, so they stay the
  // same whatever codes are typed.
  const LetterSet& shown = DictionarySlot().letters;
  for (int i = 0; i < 18; ++i) {
    char letter = static_cast<char>(shown[static_cast<std::size_t>(i)]);
    WriteAt(value_col(i) + 1, value_row(i) - 1, 0, 3, std::string_view(&letter, 1));
    WriteAt(value_col(i), value_row(i), 15, wc, ValueText(edited.letters[static_cast<std::size_t>(i)]));
  }

  uint8_t key = 0;
  // One pass goes through the name, the 18 values and the buttons. Enter in a field only moves to
  // the next one, Tab jumps to the buttons, and Esc skips everything left. If the buttons return
  // neither Enter nor Esc, editing starts again at the name.
  do {
    TextColour(15);
    TextBackground(3);
    String255 name;
    EditLine(ex + 5, ey + 1, hc, 18, UserStandardNameSize, 1, Mz("Nazwa standardu "),
             RecordName(edited), name, key);
    WaitMouseRelease();
    // An unchanged name keeps the record's bytes as they were.
    if (!(name == RecordName(edited))) SetRecordName(edited, name);
    // Padding to 18 columns wipes the tail of a longer name shown before.
    WriteAt(ex + 21, ey + 1, 15, wc, LeftPart(RecordName(edited) + Blanks(18), 18));
    for (int i = 0; i < 18 && key != kTab && key != kEsc; ++i) {
      uint8_t& value = edited.letters[static_cast<std::size_t>(i)];
      String255 text;
      TextColour(15);
      EditLine(value_col(i), value_row(i), hc, 3, 3, 0, "", ValueText(value), text, key);
      WaitMouseRelease();
      value = ByteFromDecimal(text);
      // Shows the value as stored, right-aligned again, so a typed 7 appears as two blanks and 7.
      WriteAt(value_col(i), value_row(i), 15, wc, ValueText(value));
    }
    if (key != kEsc) {
      HideCursor();
      // Replaces the key left by the last field, so an Enter typed in a field cannot end the loop
      // as an acceptance.
      key = WaitDialogButtons(ey + 6, ex + 2, ex + 14, ex + 17, ex + 28);
    }
  } while (key != kEnter && key != kEsc);
  HideCursor();
  if (key == kEnter) buffer = edited;
  return key;
}
