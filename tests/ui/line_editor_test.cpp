/*
 * Runs EditLine against a script of keys and mouse reports on the headless terminal, then compares
 * the returned text, the ending key and the screen. The whole script is queued before the call,
 * since the editor only returns once a key or button ends it. Checks of the display in mid-edit
 * are queued as callbacks between the keys. A last test covers plain text output, which needs no
 * script.
 */
#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_legend.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/text_output.h"

namespace {

using term::kLeftShift;

// One scripted key: a byte, or an extended key (code 0) with its scan code.
struct K {
  uint8_t code = 0;
  uint8_t scan = 0;
  uint8_t shift = 0;
};
// The cast keeps bytes above 127 positive: '\x86' becomes 134 even where char is signed.
K Ch(char c, uint8_t shift = 0) { return {static_cast<uint8_t>(c), 0, shift}; }
K X(uint8_t scan, uint8_t shift = 0) { return {0, scan, shift}; }
std::vector<K> Typed(std::string_view s) {
  std::vector<K> v;
  for (char c : s) v.push_back(Ch(c));
  return v;
}

constexpr int kCol = 10;
constexpr int kRow = 5;
// Twenty letters in an 8-column field: the last full view starts at index 12 and shows "mnopqrst".
const std::string kTwenty = "abcdefghijklmnopqrst";

class LineEditorTest : public HeadlessTest {
 protected:
  // White on black becomes the label's colour, 0x0F. FullFieldBeep is a global, so it is cleared
  // on both sides of a test.
  void SetUp() override {
    HeadlessTest::SetUp();
    FullFieldBeep = false;
    TextColour(15);
    TextBackground(0);
  }
  void TearDown() override {
    FullFieldBeep = false;
    HeadlessTest::TearDown();
  }

  // Only queues the keys; they are read later, inside EditLine. Code 0 marks an extended key, as
  // in X().
  void Feed(const std::vector<K>& keys) {
    for (const K& k : keys) {
      if (k.code == 0)
        t.Ext(k.scan, k.shift);
      else
        t.Key(k.code, k.shift);
    }
  }

  // Edits with the label "Name: " (the field starts 6 columns after kCol).
  void Edit(std::string_view initial, int width, int max_length, int polish = 1,
            std::string_view label = "Name: ") {
    EditLine(kCol, kRow, 1, width, max_length, polish, label, initial, text, key);
  }

  // What the field shows and where the cursor stands in it (0 = first column),
  // read while the editor waits after the fed keys.
  void CheckField(std::string_view field, int cursor_offset, int field_col = kCol + 6) {
    // The callback runs after CheckField has returned, so it captures by value. Copying a
    // string_view doesn't copy its characters: the caller's string must live until Edit ends. Both
    // the program's cursor and the one last shown on the terminal are compared.
    t.Then([=, this] {
      int width = static_cast<int>(field.size());
      EXPECT_EQ(ScreenText(kRow, field_col, field_col + width - 1), field);
      EXPECT_EQ(CursorColumn(), field_col + cursor_offset);
      EXPECT_EQ(CursorRow(), kRow);
      EXPECT_TRUE(t.last_cursor.visible);
      EXPECT_EQ(t.last_cursor.col, field_col + cursor_offset);
    });
  }

  String255 text;
  // No test expects 255, so an ending key that was never set is noticed.
  uint8_t key = 0xFF;
};

// The default maximum of 20 equals the length of kTwenty, so the cases that start with it start
// with a full field. A cursor of 8 stands just after the last visible column.
struct EditCase {
  const char* name;
  std::string initial;
  std::vector<K> keys;
  std::string expected;
  std::string field;  // the 8 visible columns
  int cursor;         // cursor column within the field
  int max_length = 20;
};

TEST_F(LineEditorTest, EditingKeys) {
  // Paging moves the cursor and the view by the field's width, 8, within the text. For "pgup", End
  // gives cursor 20 and view 12; PgUp makes them 12 and 4, so "efghijkl" shows with the cursor at
  // offset 8. For "pgdn past end", the first key gives 8 and 8; the second gives cursor 16, but
  // the view stops at 12, leaving offset 4. In "view follows left", nine steps from 20 reach 11,
  // one before the view's start, so the view moves to 11.
  const std::vector<EditCase> cases = {
      {"backspace", "abcdef", {X(term::kRight), X(term::kRight), Ch(8)}, "acdef", "acdef   ", 1},
      {"backspace at 0", "abcdef", {Ch(8)}, "abcdef", "abcdef  ", 0},
      {"del", "abcdef", {X(term::kRight), X(term::kDel)}, "acdef", "acdef   ", 1},
      {"del at end", "abcdef", {X(term::kEnd), X(term::kDel)}, "abcdef", "abcdef  ", 6},
      {"left at 0", "abc", {X(term::kLeft)}, "abc", "abc     ", 0},
      {"left", "abc", {X(term::kEnd), X(term::kLeft)}, "abc", "abc     ", 2},
      {"right stops at end", "abc", std::vector<K>(5, X(term::kRight)), "abc", "abc     ", 3},
      {"end", kTwenty, {X(term::kEnd)}, kTwenty, "mnopqrst", 8},
      {"home", kTwenty, {X(term::kEnd), X(term::kHome)}, kTwenty, "abcdefgh", 0},
      {"pgdn", kTwenty, {X(term::kPgDn)}, kTwenty, "ijklmnop", 0},
      {"pgdn past end", kTwenty, {X(term::kPgDn), X(term::kPgDn)}, kTwenty, "mnopqrst", 4},
      {"pgdn short text", "abc", {X(term::kPgDn)}, "abc", "abc     ", 3},
      {"pgup", kTwenty, {X(term::kEnd), X(term::kPgUp)}, kTwenty, "efghijkl", 8},
      {"pgup at start", kTwenty, {X(term::kRight), X(term::kPgUp)}, kTwenty, "abcdefgh", 0},
      {"view follows left",
       kTwenty,
       {X(term::kEnd), X(term::kLeft), X(term::kLeft), X(term::kLeft), X(term::kLeft),
        X(term::kLeft), X(term::kLeft), X(term::kLeft), X(term::kLeft), X(term::kLeft)},
       kTwenty,
       "lmnopqrs",
       0},
      {"typing inserts",
       "",
       {Ch('a'), Ch('b'), Ch('c'), X(term::kLeft), Ch('x')},
       "abxc",
       "abxc    ",
       3},
      {"view follows typing", "", Typed("abcdefghij"), "abcdefghij", "cdefghij", 8},
      {"bytes 128-255", "", {Ch('\x86'), Ch('\xFF'), Ch(' ')}, "\x86\xFF ", "\x86\xFF      ", 3},
      {"other keys ignored",
       "abc",
       {X(term::kF1), X(term::kShiftTab), X(term::kUp), X(term::kIns), Ch(1), Ch(26),
        X(0x10, term::kAlt)},
       "abc",
       "abc     ",
       0},
      {"shift+backspace",
       "abcdef",
       {X(term::kRight), X(term::kRight), X(term::kRight), Ch(8, kLeftShift)},
       "def",
       "def     ",
       0},
      {"shift+backspace scrolled",
       kTwenty,
       {X(term::kEnd), X(term::kLeft), Ch(8, kLeftShift)},
       "t",
       "t       ",
       0},
      {"shift+del",
       "abcdef",
       {X(term::kRight), X(term::kRight), X(term::kDel, kLeftShift)},
       "ab",
       "ab      ",
       2},
      {"shift+left",
       kTwenty,
       {X(term::kEnd), X(term::kLeft, term::kRightShift)},
       kTwenty,
       "abcdefgh",
       0},
      {"shift+right", kTwenty, {X(term::kRight, kLeftShift)}, kTwenty, "mnopqrst", 8},
      {"shift+esc empties", "abcdef", {X(term::kRight), Ch(27, kLeftShift)}, "", "        ", 0},
      {"shift+esc scrolled",
       kTwenty,
       {X(term::kEnd), Ch(27, kLeftShift), Ch('z')},
       "z",
       "z       ",
       1},
      {"full field drops last",
       "abcdefgh",
       {X(term::kRight), X(term::kRight), Ch('x')},
       "abxcdefg",
       "abxcdefg",
       3,
       8},
      {"full field end loses key",
       "abcdefgh",
       {X(term::kEnd), Ch('x')},
       "abcdefgh",
       "abcdefgh",
       8,
       8},
      {"max below width", "", Typed("abcdef"), "abcd", "abcd    ", 4, 4},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a field left by the case before could satisfy the check.
    ClearScreen();
    Feed(c.keys);
    // Must be queued before Enter, which ends the edit.
    CheckField(c.field, c.cursor);
    t.Enter();
    Edit(c.initial, 8, c.max_length);
    EXPECT_EQ(text.str(), c.expected);
    EXPECT_EQ(key, 13);
    // An unread key would mean that the editor returned too early, and would spill into the next
    // case.
    EXPECT_TRUE(t.ScriptDone());
  }
}

// The field covers columns 16 to 23: 10 for kCol, 6 for the label, 8 wide. At the end of the text
// the cursor therefore stands at 24, outside it.
TEST_F(LineEditorTest, EndOfLongTextShowsItsTailWithCursorAfterField) {
  t.Ext(term::kEnd);
  t.Then([&] {
    EXPECT_EQ(ScreenText(kRow, 16, 23), "mnopqrst");
    EXPECT_EQ(CellAt(24, kRow).ch, ' ');  // nothing written past the field
    EXPECT_EQ(t.last_cursor.col, 24);
    EXPECT_EQ(t.last_cursor.row, kRow);
  });
  t.Enter();
  Edit(kTwenty, 8, 255);
  EXPECT_EQ(text.str(), kTwenty);
}

// Backgrounds count modulo 8, so 9 gives 1 and the field's attribute is 1 * 16 + 15 = 0x1F. The
// label keeps the current background 0, and the cell after the field keeps the cleared screen's
// 0x07.
TEST_F(LineEditorTest, LabelAndFieldColours) {
  t.Enter();
  EditLine(kCol, kRow, 9, 8, 20, 1, "Name: ", "abc", text, key);  // background 9 is 1
  EXPECT_EQ(ScreenText(kRow, kCol, kCol + 13), "Name: abc     ");
  EXPECT_EQ(CellAt(kCol, kRow).attr, 0x0F);
  EXPECT_EQ(CellAt(kCol + 5, kRow).attr, 0x0F);
  for (int x = kCol + 6; x < kCol + 14; ++x) EXPECT_EQ(CellAt(x, kRow).attr, 0x1F) << x;
  EXPECT_EQ(CellAt(kCol + 14, kRow).attr, 0x07);
  EXPECT_TRUE(t.last_cursor.visible);
}

TEST_F(LineEditorTest, InitialTextIsCutEvenWhenItIsTheTextItself) {
  t.Enter();
  Edit("abcdefgh", 8, 5);
  EXPECT_EQ(text.str(), "abcde");

  // Here the same object is both the initial text and the result, so the editor must not lose the
  // former while preparing the latter.
  text = "123456789";
  t.Ext(term::kEnd).Key('x').Enter();
  EditLine(kCol, kRow, 1, 8, 5, 1, "", text, text, key);
  EXPECT_EQ(text.str(), "12345");  // the typed key is lost at the end of a full field
}

TEST_F(LineEditorTest, PolishLettersWithAlt) {
  const char letters[] = "acelnosxz";
  const std::string small = Mz("ąćęłńóśźż").str();
  const std::string capitals = Mz("ĄĆĘŁŃÓŚŹŻ").str();
  for (char c : letters) {
    // A range-for over a char array also visits the closing zero, which is no key.
    if (c == 0) break;
    t.Alt(c);
  }
  for (char c : letters) {
    if (c == 0) break;
    t.Ext(term::AltScanOfLegend(static_cast<uint8_t>(c - 'a' + 'A')), term::kAlt | kLeftShift);
  }
  t.Enter();
  Edit("", 20, 30);
  EXPECT_EQ(text.str(), small + capitals);
  // Mazovia uses one byte per letter, so the index counts letters: s is at 6 among the small ones,
  // and its capital at 9 + 6 = 15.
  EXPECT_EQ(text[6], 0x9E);   // Alt+S
  EXPECT_EQ(text[15], 0x98);  // Shift+Alt+S
}

TEST_F(LineEditorTest, PolishLettersOffTypeNothing) {
  t.Alt('s').Ext(0x1F, term::kAlt | kLeftShift).Enter();
  Edit("ab", 8, 20, 0);
  EXPECT_EQ(text.str(), "ab");
}

// The text goes "axbcdefg" (x, bell), "axybcdef" (y, silent), "axbcdef" (Backspace, 7 letters),
// "axzbcdef" (z fits) and "axzwbcde" (w, bell again).
TEST_F(LineEditorTest, FullFieldBeepsOnceUntilTextGetsShorter) {
  FullFieldBeep = true;
  t.Ext(term::kRight).Key('x').Key('y').Key(8).Key('z').Key('w').Enter();
  Edit("abcdefgh", 8, 8);
  EXPECT_EQ(text.str(), "axzwbcde");
  EXPECT_EQ(t.bells, 2);  // 'x' and 'w'; 'y' still full, 'z' typed after Backspace

  FullFieldBeep = false;
  // The terminal adds up bells over the whole test, so the count restarts here.
  t.bells = 0;
  t.Key('x').Key('y').Enter();
  Edit("abcdefgh", 8, 8);
  EXPECT_EQ(t.bells, 0);
}

// The label "*?*" is a switch and isn't drawn, so the field starts at kCol itself. The returned
// text is the real one; only the display is masked, and it stays masked after Enter.
TEST_F(LineEditorTest, HiddenFieldShowsAsterisks) {
  t.Text("pass");
  CheckField("****    ", 4, kCol);
  t.Ext(term::kLeft).Ext(term::kLeft);
  CheckField("****    ", 2, kCol);
  t.Enter();
  Edit("", 8, 20, 1, "*?*");
  EXPECT_EQ(text.str(), "pass");
  EXPECT_EQ(ScreenText(kRow, kCol, kCol + 8), "****     ");
}

TEST_F(LineEditorTest, EndingKeys) {
  struct Case {
    const char* name;
    std::vector<K> keys;
    std::string expected;
    uint8_t key;
  };
  // In "shift+esc goes on" the text is emptied, gets a "q" and is emptied again; only the plain
  // Esc ends the edit, with an empty result.
  const std::vector<Case> cases = {
      {"enter", {Ch('x'), Ch(13)}, "xabc", 13},
      {"tab", {Ch('x'), Ch(9)}, "xabc", 9},
      {"esc keeps the text", {Ch('x'), Ch(27)}, "xabc", 27},
      {"shift+esc goes on",
       {Ch(27, kLeftShift), Ch('q'), Ch(27, term::kRightShift), Ch(27)},
       "",
       27},
      {"shift+tab goes on", {X(term::kShiftTab, kLeftShift), Ch(13)}, "abc", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed(c.keys);
    Edit("abc", 8, 20);
    EXPECT_EQ(text.str(), c.expected);
    EXPECT_EQ(key, c.key);
    EXPECT_TRUE(t.ScriptDone());
  }
}

TEST_F(LineEditorTest, MouseButtonsEndAtOnce) {
  // The script ends with the button still held: waiting for its release would
  // run past the script.
  t.Key('x').MouseTo(3, 3, 2);
  // Button value 2 ends the edit like Tab (9), and 1 below like Enter (13); what was typed before
  // is kept.
  Edit("abc", 8, 20);
  EXPECT_EQ(key, 9);
  EXPECT_EQ(text.str(), "xabc");

  t.MouseTo(3, 3, 0);
  // Takes the queued release, so that the next edit starts with no button held.
  WaitMouseRelease();
  t.MouseTo(3, 3, 4).MouseTo(3, 3, 1);  // the middle button does nothing
  Edit("abc", 8, 20);
  EXPECT_EQ(key, 13);
  EXPECT_TRUE(t.ScriptDone());
}

// Uses no fixture: the cells, the colours and the cursor position are all it looks at.
TEST(TextOutput, WritesAtCursorAndWraps) {
  ClearScreen();
  TextColour(14);
  // 12 modulo 8 is 4, so the attribute is 4 * 16 + 14 = 0x4E.
  TextBackground(12);  // taken modulo 8
  EXPECT_EQ(TextAttr(), 0x4E);
  GotoXY(79, 1);
  WriteText("abc");
  EXPECT_EQ(ScreenText(1, 79, 80), "ab");
  EXPECT_EQ(CellAt(1, 2).ch, 'c');
  EXPECT_EQ(CellAt(1, 2).attr, 0x4E);
  EXPECT_EQ(CursorColumn(), 2);
  EXPECT_EQ(CursorRow(), 2);

  GotoXY(79, 25);
  // The third letter has no cell left: it is dropped, the screen doesn't scroll and the cursor
  // stays on column 80.
  WriteText("xyz");
  EXPECT_EQ(ScreenText(25, 79, 80), "xy");  // stops at the last cell
  EXPECT_EQ(CursorColumn(), 80);
  EXPECT_EQ(CursorRow(), 25);

  // The colours are global and no tear-down resets them here.
  TextColour(7);
  TextBackground(0);
}

}  // namespace
