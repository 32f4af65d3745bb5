/*
 * Maps between scan codes, key-cap legends and typed characters through one table indexed by scan
 * code, searched linearly for the reverse direction.
 */
#include "terminal/key_legend.h"

namespace term {

namespace {
// Legend by scan code 0x00..0x35.
constexpr uint8_t kLegends[0x36] = {
    0,    0x1B, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '=', 0x08, 0x09,
    'Q',  'W',  'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '[', ']', 0x0D, 0,   'A',  'S',
    'D',  'F',  'G', 'H', 'J', 'K', 'L', ';', '\'', '`', 0,  '\\', 'Z', 'X', 'C',  'V',
    'B',  'N',  'M', ',', '.', '/',
};
}  // namespace

uint8_t LegendOfScan(uint8_t scan) { return scan < sizeof kLegends ? kLegends[scan] : 0; }

uint8_t ScanOfLegend(uint8_t legend) {
  // Unused table slots hold 0, so a search for 0 would match scan 0x1D.
  if (legend == 0) return 0;
  for (uint8_t s = 1; s < sizeof kLegends; ++s)
    if (kLegends[s] == legend) return s;
  return 0;
}

uint8_t LegendOfChar(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
  // Tested before the Ctrl range, which would turn 0x08 into 'H'.
  if (c == 0x08 || c == 0x09 || c == 0x0D || c == 0x1B) return c;
  if (c >= 1 && c <= 26) return static_cast<uint8_t>('A' + c - 1);
  if (c >= 0x80) return 0;
  return ScanOfLegend(c) != 0 ? c : 0;
}

uint8_t AltScanOfLegend(uint8_t legend) {
  // '1' gives 0x78 and '9' gives 0x80, so '0' continues at 0x81.
  if (legend >= '1' && legend <= '9') return static_cast<uint8_t>(0x78 + legend - '1');
  if (legend == '0') return 0x81;
  if (legend == '-') return 0x82;
  if (legend == '=') return 0x83;
  return ScanOfLegend(legend);
}

}  // namespace term
