// The built-in Polish character standards, the four standard slots through
// which every letter is mapped, and the line-end modes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/string255.h"

// The 18 Polish letters of a standard, in the order
// ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż (index 1..18 is element 0..17).
using LetterSet = std::array<uint8_t, 18>;

struct StandardSlot {
  LetterSet letters{};
  BoundedString<20> name;
};

struct StandardTableRecord {
  StandardSlot a;  // source
  StandardSlot b;  // target
  StandardSlot c;  // dictionary (always the internal standard)
  StandardSlot d;  // analysis
};

extern StandardTableRecord StandardTable;
inline StandardSlot& SourceSlot() { return StandardTable.a; }
inline StandardSlot& TargetSlot() { return StandardTable.b; }
inline StandardSlot& DictionarySlot() { return StandardTable.c; }
inline StandardSlot& AnalysisSlot() { return StandardTable.d; }

constexpr uint8_t InternalStandard = 1;
constexpr int BuiltinStandardCount = 12;
constexpr int UserStandardNumber = 13;

struct BuiltinStandard {
  const char* name;
  LetterSet letters;
};
// Rows 1..12 (element 0 is unused).
extern const BuiltinStandard BuiltinStandards[BuiltinStandardCount + 1];

// Names by line-end mode 1..7 and by source format 1..2 (Mazovia bytes).
String255 LineEndName(int mode);
String255 FormatName(int format);

// The byte sequences of line-end mode 1..7; the single byte 0 means none.
struct LineEndBytes {
  BoundedString<2> from;
  BoundedString<2> to;
};
LineEndBytes LineEndSequences(int mode);

// Clears the four slots.
void ResetStandardTable();
void LoadBuiltinStandard(uint8_t n, StandardSlot& slot);
String255 ConvertWord(std::string_view text, const StandardSlot& from, const StandardSlot& to);
String255 LowerCaseWord(std::string_view text, const StandardSlot& slot);
bool IsPolishLetter(uint8_t b, const StandardSlot& slot);
uint8_t UpperCaseLetter(uint8_t b, const StandardSlot& slot);
