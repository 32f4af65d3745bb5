/*
 * Checks word conversion, case changes and the name tables on raw code page bytes, without opening
 * a dialog. The fixture resets the shared state and sets a source standard other than the internal
 * one, because ConvertWord returns its input unchanged for that one. Slots are built from the
 * built-in standards.
 */
#include "standards/standard_table.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "ui/codepage.h"

namespace {

class StandardTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRecords();
    ResetStandardTable();
    App.SourceStandard = 2;  // anything but the internal standard
  }
  static StandardSlot Slot(uint8_t n) {
    StandardSlot s;
    LoadBuiltinStandard(n, s);
    return s;
  }
};

// A byte found in the from set becomes the byte at the same position in the to set; others stay.
// Standard 12 has z at positions 7 and 8 and the first match wins, hence 0xA6.
TEST_F(StandardTableTest, ConvertWordMapsThroughTheFromSetOnly) {
  const struct {
    uint8_t from, to;
    std::string in, out;
  } kCases[] = {
      {1, 2, "\xA1\xA2\x92\x8D", "\xBD\xA2\x88\x86"},  // Żółć Mazovia -> Latin 2
      {2, 1, "\xBD\xA2\x88\x86", "\xA1\xA2\x92\x8D"},  // and back
      {2, 1, "\x86", "\x8D"},                          // 86 is ć in Latin 2
      {12, 1, "zazolc", "\xA6\x86\xA6\xA2\x92\x8D"},   // plain letters: z always ź
      {1, 12, "\xA6\xA7", "zz"},                       // ź and ż both become z
      {3, 5, "Kot", "Kot"},                            // no Polish letters
      {3, 5, "", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ConvertWord(c.in, Slot(c.from), Slot(c.to)).str(), c.out)
        << int(c.from) << " -> " << int(c.to);
  }
}

TEST_F(StandardTableTest, ConvertWordIsIdentityWhenTheSourceIsInternal) {
  // This setting alone turns conversion off: the same slots would otherwise give BD A2.
  App.SourceStandard = InternalStandard;
  EXPECT_EQ(ConvertWord("\xA1\xA2", Slot(1), Slot(2)).str(), "\xA1\xA2");
}

TEST_F(StandardTableTest, LowerCaseWord) {
  EXPECT_EQ(LowerCaseWord("\x9C\xA3\x44\xA0", Slot(1)).str(), "\x92\xA2\x64\xA6");  // ŁÓDŹ
  // These characters border A to Z and a to z in ASCII, so a range one too wide would change them.
  EXPECT_EQ(LowerCaseWord("[]_az{", Slot(1)).str(), "[]_az{");
  EXPECT_EQ(LowerCaseWord("", Slot(1)).str(), "");
  // Plain letters: capitals A..Z are handled as ASCII.
  EXPECT_EQ(LowerCaseWord("ZOLC", Slot(12)).str(), "zolc");
}

TEST_F(StandardTableTest, SlotsTakeTheInternalNames) {
  EXPECT_EQ(Slot(3).name, "Str. kodowa 852");
  EXPECT_EQ(Slot(12).name, "Bez Ogonkow");
  EXPECT_EQ(Slot(12).letters[7], 'z');
  EXPECT_EQ(Slot(12).letters[8], 'z');
}

TEST_F(StandardTableTest, LetterHelpers) {
  StandardSlot maz = Slot(1);
  EXPECT_TRUE(IsPolishLetter(0x86, maz));
  EXPECT_TRUE(IsPolishLetter(0x8F, maz));
  EXPECT_FALSE(IsPolishLetter('a', maz));
  // Capitals follow the nine small letters: position 0 gives position 9.
  EXPECT_EQ(UpperCaseLetter(0x86, maz), 0x8F);  // ą -> Ą
  EXPECT_EQ(UpperCaseLetter('x', maz), 'X');
  EXPECT_EQ(UpperCaseLetter('1', maz), '1');
}

TEST_F(StandardTableTest, LineEndTable) {
  EXPECT_EQ(MazoviaToUtf8(LineEndName(2)), "CRLF -► LF");
  EXPECT_EQ(MazoviaToUtf8(LineEndName(1)), "Bez zmian");
  // The explicit length keeps the NUL byte, which would otherwise end the string at once.
  EXPECT_EQ(LineEndSequences(1).from, std::string_view("\0", 1));
  EXPECT_EQ(LineEndSequences(3).to, std::string_view("\r"));
  EXPECT_EQ(MazoviaToUtf8(FormatName(2)), "DBase IV");
}

}  // namespace
