// The Mazovia code page: code page 437 with the 18 Polish letters at their
// Mazovia codes and 9B as the zloty sign. Program text is Mazovia bytes;
// UTF-8 exists only at the edges (source literals, the terminal, stderr).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ui/string255.h"

using GlyphTable = std::array<char32_t, 256>;

// Code page 437 as shown on screen, control codes as their pictures.
const GlyphTable& Cp437Glyphs();
// The Mazovia code page as shown on screen.
const GlyphTable& MazoviaGlyphs();

// The Mazovia byte of a Unicode character, or -1 when it has none.
int UnicodeToMazovia(char32_t c);

// UTF-8 text to Mazovia bytes; characters without a Mazovia byte become '?'.
std::string Utf8ToMazovia(std::string_view utf8);
// Mazovia bytes to UTF-8 (control codes other than tab and line ends as pictures).
std::string MazoviaToUtf8(std::string_view mazovia);

// A program literal, written in UTF-8, as a Mazovia String255.
inline String255 Mz(std::string_view utf8) { return String255(Utf8ToMazovia(utf8)); }

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t c);
