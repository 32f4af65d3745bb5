// Small operations on String255 values: parts, runs, case, numbers.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/string255.h"

String255 LeftPart(std::string_view text, int n);
String255 RightPart(std::string_view text, int n);
// Characters start .. start + n (n + 1 of them), 1-based.
String255 MiddlePart(std::string_view text, int start, int n);
String255 Blanks(int n);
String255 RepeatChar(int n, uint8_t ch);
String255 AsciiLowerCase(std::string_view text);
String255 AsciiUpperCase(std::string_view text);
String255 IntToStr(int32_t n);
String255 ReplaceAll(std::string_view replacement, std::string_view text, std::string_view pattern);
String255 HexWord(uint16_t value);
// A number typed in a field: blanks around it and a sign allowed, the low 8
// bits kept ("300" gives 44); anything that is not a number gives 0.
uint8_t ByteFromDecimal(std::string_view text);
