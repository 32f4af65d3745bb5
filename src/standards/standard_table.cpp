/*
 * Conversion works by position: the n-th byte of one slot's 18 letters stands for the same letter
 * as the n-th byte of another's, so a letter is searched for in one set and read from the other.
 * Elements 0..8 are the small letters and 9..17 their capitals, and both case functions rely on
 * that distance of 9. The slots sit in one global table that callers fill before they convert. The
 * remaining functions turn line-end modes and format numbers into names or byte sequences.
 */
#include "standards/standard_table.h"

#include "app/app_state.h"
#include "ui/codepage.h"

StandardTableRecord StandardTable;

// The blank row 0 lets a standard number index the table directly, so the order of the rows is
// part of their meaning: InternalStandard (1) must stay Mazovia.
const BuiltinStandard BuiltinStandards[BuiltinStandardCount + 1] = {
    {"", {}},
    {"Mazovia", {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7,
                 0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1}},
    {"Latin 2", {0xA5, 0x86, 0xA9, 0x88, 0xE4, 0xA2, 0x98, 0xAB, 0xBE,
                 0xA4, 0x8F, 0xA8, 0x9D, 0xE3, 0xE0, 0x97, 0x8D, 0xBD}},
    {"Str. kodowa 852", {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF,
                         0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF}},
    {"Microvex", {0xA0, 0x9B, 0x82, 0x9F, 0xA4, 0xA2, 0x87, 0xA8, 0x91,
                  0x8F, 0x80, 0x90, 0x9C, 0xA5, 0x93, 0x98, 0x92, 0x9D}},
    {"Cyfromat", {0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98,
                  0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88}},
    {"CSK", {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8,
             0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88}},
    {"DHN", {0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91,
             0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88}},
    {"Amiga PL", {0xE2, 0xEA, 0xEB, 0xEE, 0xEF, 0xF3, 0xF4, 0xFA, 0xFB,
                  0xC2, 0xCA, 0xCB, 0xCE, 0xCF, 0xD3, 0xD4, 0xDA, 0xDB}},
    {"xJP", {0xE6, 0xE7, 0xEA, 0xEE, 0xF1, 0xF3, 0xF5, 0xFB, 0xFE,
             0xC6, 0xC7, 0xCA, 0xCE, 0xD1, 0xD3, 0xD5, 0xDB, 0xDE}},
    {"Apple PL", {0x88, 0x8D, 0xAB, 0xB8, 0xC4, 0x97, 0xE6, 0x90, 0xFD,
                  0x84, 0x8C, 0xA2, 0xFC, 0xC1, 0xEE, 0xE5, 0x8F, 0xFB}},
    {"Klub Atari", {0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9,
                    0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9}},
    {"Bez Ogonkow", {'a', 'c', 'e', 'l', 'n', 'o', 's', 'z', 'z',
                     'A', 'C', 'E', 'L', 'N', 'O', 'S', 'Z', 'Z'}},
};

String255 LineEndName(int mode) {
  static const char* const kNames[] = {"",           "Bez zmian",  "CRLF -► LF", "CRLF -► CR",
                                       "LF -► CRLF", "CR -► CRLF", "LF -► CR",   "CR -► LF"};
  return mode >= 1 && mode <= 7 ? Mz(kNames[mode]) : String255();
}

String255 FormatName(int format) {
  if (format == 1) return Mz("Tekst");
  if (format == 2) return Mz("DBase IV");
  return String255();
}

LineEndBytes LineEndSequences(int mode) {
  static const char* const kFrom[] = {"", "\0", "\r\n", "\r\n", "\n", "\r", "\n", "\r"};
  static const char* const kTo[] = {"", "\0", "\n", "\r", "\r\n", "\r\n", "\r", "\n"};
  // A mode outside 1..7 acts as mode 1, which yields the single byte 0 on both sides.
  if (mode < 1 || mode > 7) mode = 1;
  LineEndBytes r;
  // The explicit length 1 keeps the zero byte; a view built from the C string alone would end at
  // it and be empty.
  r.from = mode == 1 ? std::string_view("\0", 1) : std::string_view(kFrom[mode]);
  r.to = mode == 1 ? std::string_view("\0", 1) : std::string_view(kTo[mode]);
  return r;
}

void ResetStandardTable() { StandardTable = StandardTableRecord{}; }

void LoadBuiltinStandard(uint8_t n, StandardSlot& slot) {
  // Number 13, a user standard, is refused here as well, and the slot keeps its old contents.
  if (n < 1 || n > BuiltinStandardCount) return;
  slot.letters = BuiltinStandards[n].letters;
  slot.name = BuiltinStandards[n].name;
}

String255 ConvertWord(std::string_view text, const StandardSlot& from, const StandardSlot& to) {
  String255 r(text);
  // The test reads the application's source standard, not `from`: while that is 1 the text comes
  // back unchanged whatever slots are passed.
  if (App.SourceStandard == InternalStandard) return r;
  for (std::size_t i = 0; i < r.size(); ++i) {
    for (int k = 0; k < 18; ++k) {
      if (from.letters[k] == r[i]) {
        r[i] = to.letters[k];
        // One match per byte, or the new value could be converted again: from Mazovia to Latin 2,
        // 0x86 becomes 0xA5, which is also Mazovia's element 13 and would go on to 0xE3.
        break;
      }
    }
  }
  return r;
}

String255 LowerCaseWord(std::string_view text, const StandardSlot& slot) {
  String255 r(text);
  for (std::size_t i = 0; i < r.size(); ++i) {
    uint8_t b = r[i];
    if (b >= 0x41 && b <= 0x5A) {
      r[i] = static_cast<uint8_t>(b + 0x20);
    } else if (b <= 0x40 || b >= 0x7B) {
      for (int j = 9; j < 18; ++j)
        if (slot.letters[j] == r[i]) r[i] = slot.letters[j - 9];
    }
  }
  return r;
}

bool IsPolishLetter(uint8_t b, const StandardSlot& slot) {
  for (uint8_t l : slot.letters)
    if (l == b) return true;
  return false;
}

uint8_t UpperCaseLetter(uint8_t b, const StandardSlot& slot) {
  // The slot is searched before ASCII, so a standard that puts a Polish letter on a plain letter's
  // byte gets its own capital.
  for (int k = 0; k < 9; ++k)
    if (slot.letters[k] == b) return slot.letters[k + 9];
  if (b >= 'a' && b <= 'z') return static_cast<uint8_t>(b - 0x20);
  return b;
}
