/*
 * Byte-wise text helpers that return a String255, so results are cut at 255 bytes. Case changes
 * touch only the ASCII letters and leave other bytes as they are.
 */
#include "ui/string_ops.h"

#include <string>

String255 LeftPart(std::string_view text, int n) {
  if (n < 0) n = 0;
  return String255(text.substr(0, static_cast<std::size_t>(n)));
}

String255 RightPart(std::string_view text, int n) {
  if (n < 0) n = 0;
  // Also keeps the subtraction below from wrapping when n exceeds the length.
  if (static_cast<std::size_t>(n) >= text.size()) return String255(text);
  return String255(text.substr(text.size() - static_cast<std::size_t>(n)));
}

// start counts from 1 and n + 1 bytes are taken: "ABCDEF" with start 2 and n 3 gives "BCDE". A
// start outside the text, a negative n or a last position above 255 gives an empty string.
String255 MiddlePart(std::string_view text, int start, int n) {
  if (start < 1 || n < 0 || static_cast<std::size_t>(start) > text.size() || start + n > 255)
    return String255();
  return String255(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n + 1)));
}

String255 Blanks(int n) { return RepeatChar(n, ' '); }

String255 RepeatChar(int n, uint8_t ch) {
  String255 s;
  if (n > 0) s.resize(static_cast<std::size_t>(n), ch);
  return s;
}

String255 AsciiLowerCase(std::string_view text) {
  String255 s(text);
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<uint8_t>(s[i] + 0x20);
  return s;
}

String255 AsciiUpperCase(std::string_view text) {
  String255 s(text);
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<uint8_t>(s[i] - 0x20);
  return s;
}

String255 IntToStr(int32_t n) { return String255(std::to_string(n)); }

// Scans left to right and does not search inserted text again: replacing "aa" with "b" in "aaa"
// gives "ba". An empty pattern would match at the same place forever, so it returns the text
// unchanged.
String255 ReplaceAll(std::string_view replacement, std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return String255(text);
  std::string out;
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = text.find(pattern, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(replacement);
    pos = hit + pattern.size();
  }
  out.append(text.substr(pos));
  return String255(out);
}

String255 HexWord(uint16_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  String255 s;
  // The highest four bits come first and zeros are kept: 0x2AF gives "02AF".
  for (int shift = 12; shift >= 0; shift -= 4) s += kDigits[(value >> shift) & 15];
  return s;
}

uint8_t ByteFromDecimal(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int value = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
    value = (value * 10 + (text[i] - '0')) % 256;
  // Blanks may surround the number, but a lone sign or other trailing text gives 0, the same
  // result as a real zero.
  if (digits == 0 || text.find_first_not_of(' ', i) != std::string_view::npos) return 0;
  // Negatives wrap within a byte: "-1" gives 255. The outer remainder turns "-0" into 0.
  return static_cast<uint8_t>(negative ? (256 - value) % 256 : value);
}
