/*
 * Checks the string helpers, the capacity-limited strings and the conversion between UTF-8 and
 * Mazovia bytes against literal expected values. The cases concentrate on limits: counts past the
 * end of the text, cuts at 255 characters, numbers that wrap at a byte, and malformed input.
 */
#include "ui/string_ops.h"

#include <gtest/gtest.h>

#include "ui/codepage.h"

namespace {

TEST(StringOps, Parts) {
  EXPECT_EQ(LeftPart("abc", 5).str(), "abc");
  EXPECT_EQ(LeftPart("abcdef", 2).str(), "ab");
  EXPECT_EQ(RightPart("abcdef", 2).str(), "ef");
  EXPECT_EQ(RightPart("ab", 2).str(), "ab");
  // The result runs from position 2 through position 2 + 2, so it has three characters. An end of
  // 2 + 9 = 11 is clipped to the text, but 2 + 254 = 256 must give an empty string.
  EXPECT_EQ(MiddlePart("abcdef", 2, 2).str(), "bcd");
  EXPECT_EQ(MiddlePart("abc", 5, 1).str(), "");
  EXPECT_EQ(MiddlePart("abc", 2, 254).str(), "");
  EXPECT_EQ(MiddlePart("abc", 2, 9).str(), "bc");
}

TEST(StringOps, RunsCaseNumbers) {
  EXPECT_EQ(Blanks(0).str(), "");
  EXPECT_EQ(Blanks(3).str(), "   ");
  EXPECT_EQ(RepeatChar(300, 'x').size(), 255u);
  EXPECT_EQ(AsciiLowerCase("AbZ\x8F").str(), "abz\x8F");  // Ą stays
  EXPECT_EQ(IntToStr(-15).str(), "-15");
  EXPECT_EQ(IntToStr(0).str(), "0");
  EXPECT_EQ(HexWord(0xAB1).str(), "0AB1");
}

TEST(StringOps, ReplaceAll) {
  EXPECT_EQ(ReplaceAll("\r\n", "a\nb\nc\n", "\n").str(), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(ReplaceAll("xx", "axa", "x").str(), "axxa");  // not replaced again
  EXPECT_EQ(ReplaceAll("y", "abc", "").str(), "abc");
}

TEST(String255, CutsToCapacity) {
  String255 s(std::string(300, 'a'));
  EXPECT_EQ(s.size(), 255u);
  s += "more";
  EXPECT_EQ(s.size(), 255u);
  BoundedString<8> name = "verylongname";
  EXPECT_EQ(name, "verylong");
}

TEST(Codepage, PolishLettersAtTheirMazoviaCodes) {
  EXPECT_EQ(Mz("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").str(),
            "\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1");
  // The literal is split because d is a hex digit and would otherwise join the \x86 escape.
  EXPECT_EQ(Mz("Błąd nr : ").str(), "B\x92\x86" "d nr : ");
  EXPECT_EQ(Mz("√►◄┘▒█▓").str(), "\xFB\x10\x11\xD9\xB1\xDB\xB2");
  EXPECT_EQ(Mz("€").str(), "?");
  // Round trip of every byte that is not a control code.
  std::string all;
  for (int b = 0x20; b < 0x100; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToMazovia(MazoviaToUtf8(all)), all);
  EXPECT_EQ(MazoviaGlyphs()[0x9B], U'\u01B6');
  EXPECT_EQ(Cp437Glyphs()[0x86], U'å');
}

TEST(Codepage, MalformedUtf8BecomesQuestionMarks) {
  EXPECT_EQ(Utf8ToMazovia("a\xC4"), "a?");
  EXPECT_EQ(Utf8ToMazovia("\xFF" "b"), "?b");
}

}  // namespace

namespace {

TEST(StringOps, ByteFromDecimal) {
  // Values wrap modulo 256: 300 gives 44 and -1 gives 255. Blanks around the digits are accepted,
  // while a trailing letter makes the whole result 0.
  const struct { const char* text; int value; } kCases[] = {
      {"300", 44}, {"x", 0}, {"  7", 7}, {"5  ", 5}, {" 12 ", 12}, {"", 0}, {"   ", 0},
      {"-1", 255}, {"+3", 3}, {"1x", 0}, {"99999999999", 99999999999 % 256},
  };
  for (const auto& c : kCases) EXPECT_EQ(ByteFromDecimal(c.text), c.value) << c.text;
}

}  // namespace
