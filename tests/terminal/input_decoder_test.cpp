#include "terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_legend.h"

namespace term {
namespace {

// An expected event, comparable and printable.
struct Ev {
  bool mouse = false;
  KeyEvent key;
  MouseEvent m;
  bool operator==(const Ev&) const = default;
};

Ev K(uint8_t code, uint8_t shift, uint8_t legend) { return {false, {code, 0, shift, legend}, {}}; }
Ev X(uint8_t scan, uint8_t shift = 0, uint8_t legend = 0) { return {false, {0, scan, shift, legend}, {}}; }
Ev M(int col, int row, uint8_t buttons) { return {true, {}, {col, row, buttons}}; }
Ev Esc() { return K(27, 0, 27); }

std::string Show(const std::vector<Ev>& evs) {
  std::string s;
  for (const Ev& e : evs) {
    char buf[64];
    if (e.mouse) std::snprintf(buf, sizeof buf, "M(%d,%d,%d) ", e.m.col, e.m.row, e.m.buttons);
    else
      std::snprintf(buf, sizeof buf, "K(%d,%#x,%#x,%d) ", e.key.code, e.key.scan, e.key.shift,
                    e.key.legend);
    s += buf;
  }
  return s;
}

std::vector<Ev> Take(InputDecoder& d) {
  std::vector<Ev> out;
  for (const InputEvent& e : d.Events()) {
    EXPECT_NE(e.kind, InputEvent::kAction);
    out.push_back(e.kind == InputEvent::kMouse ? Ev{true, {}, e.mouse} : Ev{false, e.key, {}});
  }
  d.Events().clear();
  return out;
}

// Decodes bytes that all arrive at once, then lets the Esc timeout pass.
std::vector<Ev> Decode(const std::string& bytes) {
  InputDecoder d;
  d.Feed(bytes, 1000);
  d.Tick(5000);
  EXPECT_FALSE(d.Pending());
  return Take(d);
}

// The same bytes arriving one at a time, without pauses.
std::vector<Ev> DecodeByteByByte(const std::string& bytes) {
  InputDecoder d;
  for (char c : bytes) d.Feed(std::string(1, c), 1000);
  d.Tick(5000);
  return Take(d);
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

TEST(InputDecoder, DecodesKeysAndMouseReports) {
  const uint8_t S = kLeftShift, C = kCtrl, A = kAlt;
  struct Case {
    std::string bytes;
    std::vector<Ev> want;
  };
  const std::vector<Case> cases = {
      // Plain characters and control keys.
      {"aZ1!", {K('a', 0, 'A'), K('Z', S, 'Z'), K('1', 0, '1'), K('!', 0, 0)}},
      {"\r\n\t", {K(13, 0, 13), K(13, 0, 13), K(9, 0, 9)}},
      {"\x7f\x08", {K(8, 0, 8), K(8, 0, 8)}},
      {"\x11\x03\x13\x1a", {K(17, C, 'Q'), K(3, C, 'C'), K(19, C, 'S'), K(26, C, 'Z')}},
      {"\x1c\x1d", {K(28, C, '\\'), K(29, C, ']')}},
      {Bytes({0}), {}},
      // Cursor and editing keys in their several forms.
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {X(kUp), X(kDown), X(kRight), X(kLeft)}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {X(kUp), X(kDown), X(kRight), X(kLeft)}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {X(kHome), X(kEnd), X(kHome), X(kEnd)}},
      {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~", {X(kHome), X(kHome), X(kEnd), X(kEnd)}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(kIns), X(kDel), X(kPgUp), X(kPgDn)}},
      // Function keys.
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {X(kF1), X(kF2), X(kF3), X(kF4)}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {X(kF1), X(kF2), X(kF3), X(kF4), X(kF5)}},
      {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {X(kF6), X(kF7), X(kF8), X(kF9), X(kF10)}},
      {"\x1b[[A\x1b[[E", {X(kF1), X(kF5)}},
      // Modifiers.
      {"\x1b[1;5D\x1b[1;5C", {X(kCtrlLeft, C), X(kCtrlRight, C)}},
      {"\x1b[1;2D\x1b[1;2C\x1b[3;2~", {X(kLeft, S), X(kRight, S), X(kDel, S)}},
      {"\x1b[1;3A\x1b[1;6C\x1b[5;5~", {X(kUp, A), X(kCtrlRight, C | S), X(kPgUp, C)}},
      {"\x1b[1;2P\x1bO5D", {X(kF1, S), X(kCtrlLeft, C)}},
      {"\x1b[Z", {X(kShiftTab, S, 9)}},
      // Alt with a key.
      {"\x1bx\x1bX\x1bs", {X(0x2D, A, 'X'), X(0x2D, A | S, 'X'), X(0x1F, A, 'S')}},
      {"\x1b" "1\x1b" "0\x1b-\x1b=", {X(0x78, A, '1'), X(0x81, A, '0'), X(0x82, A, '-'), X(0x83, A, '=')}},
      {"\x1b\x7f", {X(0x0E, A, 8)}},
      {"\x1b\x1b", {Esc(), Esc()}},
      {"\x1b", {Esc()}},
      {"\x1b\x1b[A", {Esc(), X(kUp)}},
      // Extended key reports.
      {"\x1b[9;5u\x1b[27;5;9~", {X(0x94, C, 9), X(0x94, C, 9)}},
      {"\x1b[113;5u\x1b[27;5;113~", {K(17, C, 'Q'), K(17, C, 'Q')}},
      {"\x1b[120;3u\x1b[27;3;120~", {X(0x2D, A, 'X'), X(0x2D, A, 'X')}},
      {"\x1b[97u\x1b[97;2u\x1b[27u\x1b[13u", {K('a', 0, 'A'), K('A', S, 'A'), Esc(), K(13, 0, 13)}},
      {"\x1b[27;2;27~\x1b[9;2u", {K(27, S, 27), X(kShiftTab, S, 9)}},
      // Polish letters (and other characters of the code page) typed as UTF-8.
      {"ąćęłńóśźż", {K(0x86, 0, 0), K(0x8D, 0, 0), K(0x91, 0, 0), K(0x92, 0, 0), K(0xA4, 0, 0),
                     K(0xA2, 0, 0), K(0x9E, 0, 0), K(0xA6, 0, 0), K(0xA7, 0, 0)}},
      {"ĄĆĘŁŃÓŚŹŻ", {K(0x8F, 0, 0), K(0x95, 0, 0), K(0x90, 0, 0), K(0x9C, 0, 0), K(0xA5, 0, 0),
                     K(0xA3, 0, 0), K(0x98, 0, 0), K(0xA0, 0, 0), K(0xA1, 0, 0)}},
      {"é€x", {K(0x82, 0, 0), K('x', 0, 'X')}},
      {"\xff\xc5" "a\x80", {K('a', 0, 'A')}},
      // The mouse.
      {"\x1b[<0;10;5M\x1b[<32;11;6M\x1b[<0;11;6m", {M(9, 4, 1), M(10, 5, 1), M(10, 5, 0)}},
      {"\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<1;1;1M", {M(0, 0, 2), M(0, 0, 0), M(0, 0, 4)}},
      {"\x1b[<0;3;3M\x1b[<2;3;3M\x1b[<0;3;3m", {M(2, 2, 1), M(2, 2, 3), M(2, 2, 2)}},
      {"\x1b[<64;5;5M\x1b[<65;5;5M", {}},
      {"\x1b[M" + Bytes({32, 33 + 9, 33 + 4}) + "\x1b[M" + Bytes({35, 33 + 9, 33 + 4}),
       {M(9, 4, 1), M(9, 4, 0)}},
      // Unknown, malformed and ignored sequences vanish whole.
      {"\x1b[99~\x1b[1;5X\x1b[?1;2c\x1b[I\x1b[24~", {}},
      {"\x1b[200~hi\x1b[201~", {K('h', 0, 'H'), K('i', 0, 'I')}},
      {"\x1b[1;5\x01", {K(1, C, 'A')}},
      {"\x1b[" + std::string(100, '1') + "~x", {K('x', 0, 'X')}},
      {"\x1b[<0;5M\x1b[<0;1;1;1M\x1b[<0;0;1M", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Decode(c.bytes)), Show(c.want)) << "bytes: " << testing::PrintToString(c.bytes);
    EXPECT_EQ(Show(DecodeByteByByte(c.bytes)), Show(c.want))
        << "byte by byte: " << testing::PrintToString(c.bytes);
  }
}

TEST(InputDecoder, EscAloneOnlyAfterThePause) {
  const int64_t t = InputDecoder::kEscTimeoutMs;
  InputDecoder d;
  d.Feed("\x1b", 100);
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(d.MsUntilTick(100), t);
  d.Tick(100 + t - 1);
  EXPECT_TRUE(Take(d).empty());
  d.Tick(100 + t);
  EXPECT_EQ(Show(Take(d)), Show({Esc()}));
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(d.MsUntilTick(200), -1);

  // A key soon after Esc makes an Alt combination; after the pause, two keys.
  d.Feed("\x1b", 1000);
  d.Feed("x", 1000 + t / 2);
  EXPECT_EQ(Show(Take(d)), Show({X(0x2D, kAlt, 'X')}));
  d.Feed("\x1b", 2000);
  d.Feed("x", 2000 + t + 10);  // no Tick in between: Feed resolves the old Esc first
  EXPECT_EQ(Show(Take(d)), Show({Esc(), K('x', 0, 'X')}));

  // Esc "[" and Esc "O" with nothing after them are Alt+[ and Alt+Shift+O.
  d.Feed("\x1b[", 3000);
  d.Tick(3000 + t);
  d.Feed("\x1bO", 4000);
  d.Tick(4000 + t);
  EXPECT_EQ(Show(Take(d)), Show({X(0x1A, kAlt, '['), X(0x18, kAlt | kLeftShift, 'O')}));
}

TEST(InputDecoder, SequencesSplitAcrossReads) {
  const int64_t t = InputDecoder::kEscTimeoutMs;
  InputDecoder d;
  // Each piece arrives within the Esc pause of the one before.
  d.Feed("\x1b", 0);
  d.Feed("[1;", t - 5);
  EXPECT_TRUE(d.Pending());
  d.Tick(2 * t);  // a longer sequence is given more time
  d.Feed("5C\xc4", 3 * t);
  d.Feed("\x85\x1b[<0;1", 3 * t + 1);
  d.Feed("0;5M", 3 * t + 2);
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(Show(Take(d)), Show({X(kCtrlRight, kCtrl), K(0x86, 0, 0), M(9, 4, 1)}));

  // A sequence left unfinished is dropped after its time, never typed.
  d.Feed("\x1b[1;", 1000);
  d.Tick(1000 + InputDecoder::kSequenceTimeoutMs);
  EXPECT_FALSE(d.Pending());
  EXPECT_TRUE(Take(d).empty());
}

TEST(InputDecoder, ResetForgetsHeldButtonsAndBytes) {
  InputDecoder d;
  d.Feed("\x1b[<0;1;1M\x1b[<2;1;1M\x1b[1", 0);
  EXPECT_EQ(d.MouseButtons(), 3);
  EXPECT_TRUE(d.Pending());
  d.Reset();
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(d.MouseButtons(), 0);
  Take(d);
  d.Feed("\x1b[<32;4;4M", 10);  // a drag report after the reset holds nothing
  EXPECT_EQ(Show(Take(d)), Show({M(3, 3, 0)}));
}

}  // namespace
}  // namespace term
