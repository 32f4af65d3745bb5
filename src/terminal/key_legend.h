// Key-cap legends of the main key block (US layout, letters as capitals),
// by scan code and by the character a key types.
#pragma once

#include <cstdint>

namespace term {

// Scan codes of the extended keys.
enum Scan : uint8_t {
  kShiftTab = 0x0F,
  kF1 = 0x3B, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
  kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
  kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53,
  kCtrlLeft = 0x73, kCtrlRight = 0x74,
};

// The legend of the key with this scan code, 0 for keys outside the main block.
uint8_t LegendOfScan(uint8_t scan);
// The scan code of the main-block key with this legend, 0 when there is none.
uint8_t ScanOfLegend(uint8_t legend);
// The legend of the key that typed this character without Shift or with Shift
// on a letter; 0 for shifted symbols ("+", "|", ...) and non-ASCII bytes.
// Control codes 1..26 other than Backspace, Tab and Enter are Ctrl+letter.
uint8_t LegendOfChar(uint8_t c);
// The scan code DOS gives for Alt with the key of this legend (Alt+1..Alt+0,
// Alt+-, Alt+= have codes of their own).
uint8_t AltScanOfLegend(uint8_t legend);

}  // namespace term
