/*
 * Bytes from a terminal become key and mouse events here, with PC scan codes and Mazovia letters.
 * Feed appends the input to held_ and lets DecodeOne take items off its front; the decoders below
 * it return the number of bytes used, where 0 means the sequence is incomplete and must wait. Tick
 * settles a held start that nothing followed, which is how a lone Esc is told from the beginning
 * of a sequence, so the caller has to run it once the time from MsUntilTick is over. The pressed
 * buttons and the discarding state last from one call to the next.
 */
#include "terminal/input_decoder.h"

#include <algorithm>

#include "terminal/key_legend.h"
#include "ui/codepage.h"

namespace term {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCtrlTabScan = 0x94;
constexpr uint8_t kAltBackspaceScan = 0x0E;
constexpr uint8_t kAltEnterScan = 0x1C;
// Parameter bytes a sequence may carry before it counts as garbage.
constexpr std::size_t kMaxParamBytes = 64;

bool IsParamByte(uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool IsFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The shift bits of an xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl).
uint8_t ShiftOfModifier(long m) {
  // A parameter of 6 means bits 5, Shift and Ctrl; 0 and 1 mean no modifier.
  if (m < 2) return 0;
  long bits = m - 1;
  uint8_t s = 0;
  if (bits & 1) s |= kLeftShift;
  if (bits & 2) s |= kAlt;
  if (bits & 4) s |= kCtrl;
  return s;
}

// Splits "a;b:c;d" into numbers (the first sub-parameter of each); -1 where empty.
// Answers false for anything that is not digits, ';' and ':'.
bool ParseParams(std::string_view p, long* out, int max, int& count) {
  count = 0;
  long value = -1;
  bool in_sub = false;
  for (std::size_t i = 0; i <= p.size(); ++i) {
    // One step past the end acts as a closing ';', so the last number is stored by the same branch
    // as the others.
    char c = i < p.size() ? p[i] : ';';
    if (c == ';') {
      // The count runs on beyond max although nothing more is stored; SgrMouse uses it to refuse a
      // report with too many numbers.
      if (count < max) out[count] = value;
      ++count;
      value = -1;
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9') {
      if (in_sub) continue;
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      // Holding the value just above the Unicode range also keeps a long run of digits from
      // overflowing.
      if (value > 0x10FFFF) value = 0x10FFFF + 1;  // out of any range we map
    } else {
      return false;
    }
  }
  // For an empty string the closing step has counted one parameter that is not there.
  if (p.empty()) count = 0;
  return true;
}

long Param(const long* params, int count, int i, long fallback) {
  return i < count && params[i] >= 0 ? params[i] : fallback;
}

// The legends of the control codes 28..31 (Ctrl+\ Ctrl+] Ctrl+6 Ctrl+-).
constexpr uint8_t kHighControlLegends[4] = {'\\', ']', '6', '-'};

}  // namespace

void InputDecoder::Feed(std::string_view bytes, int64_t now_ms) {
  if (bytes.empty()) return;
  // Input that has already timed out is settled first, so that an old Esc becomes a key and is not
  // joined to the bytes arriving now.
  Tick(now_ms);
  // A pause ends the discarding as well; otherwise a garbage sequence that never finished would
  // swallow later typing.
  if (now_ms - held_at_ >= kSequenceTimeoutMs) discarding_ = false;
  held_.append(bytes);
  held_at_ = now_ms;
  std::size_t used = 0;
  while (used < held_.size()) {
    std::size_t n = DecodeOne(std::string_view(held_).substr(used));
    if (n == 0) break;
    used += n;
  }
  // The unfinished rest stays for the next call, and its timeout runs from the newest bytes, not
  // from the first.
  held_.erase(0, used);
}

int64_t InputDecoder::HeldTimeout() const {
  // These three beginnings are also keys in their own right, so they have their own timeout.
  if (held_ == "\x1b" || held_ == "\x1b[" || held_ == "\x1bO") return kEscTimeoutMs;
  return kSequenceTimeoutMs;
}

void InputDecoder::Tick(int64_t now_ms) {
  if (held_.empty() || now_ms - held_at_ < HeldTimeout()) return;
  // Nothing followed: an Esc alone is the Esc key, Esc with "[" or "O" is
  // Alt with that key; any other unfinished sequence is dropped.
  if (held_ == "\x1b") Key(27, 0, 0, 27);
  else if (held_ == "\x1b[") AltChar('[', 0);
  else if (held_ == "\x1bO") AltChar('O', 0);
  held_.clear();
}

// Gives -1 when nothing is held and there is no deadline, and 0 when the deadline has passed.
int InputDecoder::MsUntilTick(int64_t now_ms) const {
  if (held_.empty()) return -1;
  int64_t left = held_at_ + HeldTimeout() - now_ms;
  return static_cast<int>(std::clamp<int64_t>(left, 0, kSequenceTimeoutMs));
}

// Events that are already decoded stay in the queue.
void InputDecoder::Reset() {
  held_.clear();
  discarding_ = false;
  buttons_ = 0;
}

void InputDecoder::Key(uint8_t code, uint8_t scan, uint8_t shift, uint8_t legend) {
  InputEvent e;
  e.key = {code, scan, shift, legend};
  events_.push_back(std::move(e));
}

void InputDecoder::Ext(uint8_t scan, uint8_t shift) { Key(0, scan, shift, LegendOfScan(scan)); }

void InputDecoder::Mouse(int col, int row) {
  InputEvent e;
  e.kind = InputEvent::kMouse;
  // The event copies buttons_, so callers update it before they call this.
  e.mouse = {std::max(col, 0), std::max(row, 0), buttons_};
  events_.push_back(std::move(e));
}

std::size_t InputDecoder::DecodeOne(std::string_view s) {
  uint8_t b = static_cast<uint8_t>(s[0]);
  // The tail of an overlong sequence is dropped up to and including its final byte. Any other
  // byte, such as a new Esc, ends the discarding and is decoded normally.
  if (discarding_) {
    if (IsParamByte(b)) return 1;
    discarding_ = false;
    if (IsFinalByte(b)) return 1;
  }
  if (b == kEsc) return DecodeEsc(s);
  if (b >= 0x80) return DecodeUtf8(s);
  Byte(b);
  return 1;
}

void InputDecoder::Byte(uint8_t b) {
  switch (b) {
    case 0x00:
      return;  // Ctrl+Space has no key of its own
    case 0x0A:
    case 0x0D:
      Key(13, 0, 0, 13);
      return;
    case 0x09:
      Key(9, 0, 0, 9);
      return;
    case 0x08:
    case 0x7F:
      Key(8, 0, 0, 8);
      return;
    case kEsc:
      Key(27, 0, 0, 27);
      return;
    default:
      break;
  }
  // Esc (27) was handled above, so these are the Ctrl+letter codes not already taken by Enter, Tab
  // and Backspace.
  if (b <= 26) {
    Key(b, 0, kCtrl, LegendOfChar(b));
  } else if (b >= 28 && b <= 31) {
    Key(b, 0, kCtrl, kHighControlLegends[b - 28]);
  } else {
    // Only a capital proves that Shift was held; for a symbol the byte does not tell, so no shift
    // is reported.
    Key(b, 0, b >= 'A' && b <= 'Z' ? kLeftShift : 0, LegendOfChar(b));
  }
}

void InputDecoder::AltChar(uint8_t c, uint8_t extra_shift) {
  uint8_t legend = LegendOfChar(c);
  uint8_t scan = AltScanOfLegend(legend);
  if (scan == 0) return;  // Alt with a shifted symbol: no such key
  uint8_t shift = kAlt | extra_shift;
  if (c >= 'A' && c <= 'Z') shift |= kLeftShift;
  Key(0, scan, shift, legend);
}

std::size_t InputDecoder::DecodeEsc(std::string_view s) {
  // A lone Esc stays held until another byte arrives or Tick turns it into the key.
  if (s.size() < 2) return 0;
  uint8_t c = static_cast<uint8_t>(s[1]);
  if (c == '[') return DecodeCsi(s);
  if (c == 'O') return DecodeSs3(s);
  if (c >= 0x20 && c < 0x7F) {
    AltChar(c, 0);
    return 2;
  }
  if (c == 0x7F || c == 0x08) {
    Key(0, kAltBackspaceScan, kAlt, 8);
    return 2;
  }
  if (c == 0x0D || c == 0x0A) {
    Key(0, kAltEnterScan, kAlt, 13);
    return 2;
  }
  if (c == 0x09) return 2;  // Alt+Tab: no key here
  // Codes 8, 9, 10 and 13 have returned above as Backspace, Tab and Enter, so the rest are
  // Ctrl+Alt with a letter.
  if (c >= 1 && c <= 26) {
    uint8_t legend = LegendOfChar(c);
    Key(0, AltScanOfLegend(legend), kCtrl | kAlt, legend);
    return 2;
  }
  // Esc, then whatever follows read on its own (a second Esc, a UTF-8 letter).
  Key(27, 0, 0, 27);
  // Only the Esc is used up: ESC ESC [ A gives the Esc key and then, on the next round, Up.
  return 1;
}

std::size_t InputDecoder::DecodeSs3(std::string_view s) {
  if (s.size() < 3) return 0;
  std::size_t j = 2;
  while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) {
    if (++j - 2 > 8) return j;  // garbage
  }
  if (j == s.size()) return 0;
  uint8_t f = static_cast<uint8_t>(s[j]);
  if (!IsFinalByte(f)) {
    if (j > 2) return j;  // broken sequence: dropped, the odd byte read afresh
    AltChar('O', 0);      // Alt+Shift+O, then the next byte on its own
    return 2;
  }
  uint8_t shift = 0;
  if (j > 2) {
    std::string_view digits = s.substr(2, j - 2);
    std::size_t semi = digits.rfind(';');
    // The modifier is the last number, so ESC O 5 A and ESC O 1 ; 5 A both mean Ctrl+Up.
    if (semi != std::string_view::npos) digits.remove_prefix(semi + 1);
    long m = 0;
    for (char d : digits) m = std::min<long>(m * 10 + (d - '0'), 1000);
    shift = ShiftOfModifier(m);
  }
  switch (f) {
    case 'A': Ext(kUp, shift); break;
    case 'B': Ext(kDown, shift); break;
    // Ctrl with Left or Right has a scan code of its own, whereas Up and Down keep theirs and
    // differ only in the shift bits.
    case 'C': Ext((shift & kCtrl) ? kCtrlRight : kRight, shift); break;
    case 'D': Ext((shift & kCtrl) ? kCtrlLeft : kLeft, shift); break;
    case 'H': Ext(kHome, shift); break;
    case 'F': Ext(kEnd, shift); break;
    case 'P': Ext(kF1, shift); break;
    case 'Q': Ext(kF2, shift); break;
    case 'R': Ext(kF3, shift); break;
    case 'S': Ext(kF4, shift); break;
    // rxvt: Ctrl with the arrows.
    case 'a': Ext(kUp, kCtrl); break;
    case 'b': Ext(kDown, kCtrl); break;
    case 'c': Ext(kCtrlRight, kCtrl); break;
    case 'd': Ext(kCtrlLeft, kCtrl); break;
    // The keypad in application mode.
    case 'M': Key(13, 0, 0, 13); break;
    case 'X': Byte('='); break;
    case 'j': Byte('*'); break;
    case 'k': Byte('+'); break;
    case 'l': Byte(','); break;
    case 'm': Byte('-'); break;
    case 'n': Byte('.'); break;
    case 'o': Byte('/'); break;
    default:
      // Letters p..y are the keypad digits 0..9: 'r' gives '2'.
      if (f >= 'p' && f <= 'y') Byte(static_cast<uint8_t>('0' + (f - 'p')));
      break;
  }
  return j + 1;
}

std::size_t InputDecoder::DecodeCsi(std::string_view s) {
  if (s.size() < 3) return 0;
  if (s[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (s.size() < 4) return 0;
    if (s[3] >= 'A' && s[3] <= 'E') Ext(static_cast<uint8_t>(kF1 + (s[3] - 'A')), 0);
    return 4;
  }
  std::size_t j = 2;
  while (j < s.size() && IsParamByte(static_cast<uint8_t>(s[j]))) {
    // '$' lies in the range of parameter bytes, but after a digit it ends the key: ESC [ 3 $ is
    // Shift+Del.
    if (s[j] == '$' && j > 2 && s[j - 1] >= '0' && s[j - 1] <= '9') break;  // rxvt: Shift+key
    if (++j - 2 > kMaxParamBytes) {
      // The sequence has grown too long; the flag makes DecodeOne drop the rest of it, so that it
      // is not typed as text.
      discarding_ = true;
      return j;
    }
  }
  if (j == s.size()) return 0;
  uint8_t f = static_cast<uint8_t>(s[j]);
  if (!IsFinalByte(f) && f != '$') return j;  // broken: dropped, the odd byte read afresh
  std::string_view params = s.substr(2, j - 2);
  if (params.empty() && f == 'M') {  // legacy mouse report: three raw bytes follow
    // The three bytes must be taken together with the report, or they would be read as typed
    // characters.
    if (s.size() < j + 4) return 0;
    X10Mouse(static_cast<uint8_t>(s[j + 1]), static_cast<uint8_t>(s[j + 2]),
             static_cast<uint8_t>(s[j + 3]));
    return j + 4;
  }
  if (!params.empty() && params[0] == '<') SgrMouse(params.substr(1), static_cast<char>(f));
  else CsiKey(params, static_cast<char>(f));
  return j + 1;
}

void InputDecoder::CsiKey(std::string_view params, char f) {
  long p[4];
  int n = 0;
  if (!ParseParams(params, p, 4, n)) return;  // private markers, intermediates: replies, not keys
  // The modifier is the second parameter and counts as 1 when absent: ESC [ A is plain Up, ESC [ 1
  // ; 5 A is Ctrl+Up.
  uint8_t shift = ShiftOfModifier(Param(p, n, 1, 1));
  switch (f) {
    case 'A': Ext(kUp, shift); return;
    case 'B': Ext(kDown, shift); return;
    case 'C': Ext((shift & kCtrl) ? kCtrlRight : kRight, shift); return;
    case 'D': Ext((shift & kCtrl) ? kCtrlLeft : kLeft, shift); return;
    case 'H': Ext(kHome, shift); return;
    case 'F': Ext(kEnd, shift); return;
    case 'P': Ext(kF1, shift); return;
    case 'Q': Ext(kF2, shift); return;
    case 'R': Ext(kF3, shift); return;
    case 'S': Ext(kF4, shift); return;
    // The plain form carries no modifier, so Shift is added here.
    case 'Z': Ext(kShiftTab, shift | kLeftShift); return;
    case 'u': CodepointKey(Param(p, n, 0, -1), shift); return;
    // The finals ~ $ ^ @ leave the switch and take their key from the first number below: ESC [ 5
    // ^ is Ctrl+PgUp.
    case '~': break;
    // rxvt: the modifier is the final byte, and Shift with the arrows is a..d.
    case '$': shift = kLeftShift; break;
    case '^': shift = kCtrl; break;
    case '@': shift = kCtrl | kLeftShift; break;
    case 'a': Ext(kUp, kLeftShift); return;
    case 'b': Ext(kDown, kLeftShift); return;
    case 'c': Ext(kRight, kLeftShift); return;
    case 'd': Ext(kLeft, kLeftShift); return;
    default: return;
  }
  long key = Param(p, n, 0, -1);
  switch (key) {
    case 1: case 7: Ext(kHome, shift); return;
    case 4: case 8: Ext(kEnd, shift); return;
    case 2: Ext(kIns, shift); return;
    case 3: Ext(kDel, shift); return;
    case 5: Ext(kPgUp, shift); return;
    case 6: Ext(kPgDn, shift); return;
    case 27: CodepointKey(Param(p, n, 2, -1), shift); return;  // CSI 27;mods;code~
    default: break;
  }
  // The numbering skips 16, so the function keys need two ranges: 15 is F5 and 17 is F6.
  if (key >= 11 && key <= 15) Ext(static_cast<uint8_t>(kF1 + (key - 11)), shift);
  else if (key >= 17 && key <= 21) Ext(static_cast<uint8_t>(kF6 + (key - 17)), shift);
  // Anything else (F11 and up, paste markers) is not a key here.
}

void InputDecoder::CodepointKey(long cp, uint8_t mods) {
  if (cp < 0) return;
  bool ctrl = mods & kCtrl, alt = mods & kAlt, shifted = mods & kLeftShift;
  switch (cp) {
    case 9:
      // Ctrl wins over Shift, and Alt+Tab without either gives no event.
      if (ctrl) Key(0, kCtrlTabScan, mods, 9);
      else if (shifted) Ext(kShiftTab, mods);
      else if (!alt) Key(9, 0, 0, 9);
      return;
    case 13:
      // Unlike the plain byte 13, this form knows its modifiers and passes them on.
      if (alt) Key(0, kAltEnterScan, mods, 13);
      else Key(13, 0, mods, 13);
      return;
    case 27:
      Key(27, 0, mods, 27);
      return;
    case 8:
    case 127:
      if (alt) Key(0, kAltBackspaceScan, mods, 8);
      else Key(8, 0, mods, 8);
      return;
    default:
      break;
  }
  if (cp >= 0x20 && cp < 0x7F) {
    uint8_t c = static_cast<uint8_t>(cp);
    // Such a sequence may name the unshifted key: 97 with Shift becomes 'A'. Only letters are
    // raised, because the shifted symbol of another key depends on the keyboard layout.
    if (c >= 'a' && c <= 'z' && shifted) c = static_cast<uint8_t>(c - 0x20);
    uint8_t legend = LegendOfChar(c);
    if (alt) {
      AltChar(c, (mods & kCtrl) | (shifted ? kLeftShift : 0));
    } else if (ctrl) {
      // Ctrl+C has the legend 'C' (0x43), whose low five bits give the code 3.
      if (legend >= 'A' && legend <= 'Z') Key(static_cast<uint8_t>(legend & 0x1F), 0, mods, legend);
      else if (c == '[' || c == '\\' || c == ']') Key(static_cast<uint8_t>(c & 0x1F), 0, mods, c);
      // Ctrl with digits and other symbols types nothing.
    } else {
      // Byte works out the shift state from the character itself, so the modifiers given here are
      // not passed on.
      Byte(c);
    }
    return;
  }
  if (cp >= 0x80 && cp <= 0x10FFFF && !ctrl && !alt) {
    int m = UnicodeToMazovia(static_cast<char32_t>(cp));
    // A character whose Mazovia value is below 0x80 gives no event; those that pass have no
    // legend.
    if (m >= 0x80) Key(static_cast<uint8_t>(m), 0, 0, 0);
  }
}

void InputDecoder::SgrMouse(std::string_view params, char f) {
  long p[3];
  int n = 0;
  if ((f != 'M' && f != 'm') || !ParseParams(params, p, 3, n) || n != 3) return;
  // Coordinates count from 1 in the report and from 0 in the event: 0;10;5 with a final 'M'
  // presses the left button at column 9, row 4.
  if (p[0] < 0 || p[1] < 1 || p[2] < 1) return;
  long b = p[0];
  if (b & (64 | 128)) return;  // wheel and extra buttons
  // The report numbers the buttons left, middle, right; the event uses bits 1, 4 and 2 for them,
  // and 3 means no button.
  static constexpr uint8_t kMask[4] = {1, 4, 2, 0};
  uint8_t bit = kMask[b & 3];
  // A release names its button and clears only that one. A motion report (bit 32) leaves the state
  // alone, so a drag keeps its button.
  if (f == 'm') buttons_ &= static_cast<uint8_t>(~bit);
  else if (!(b & 32)) buttons_ = bit == 0 ? 0 : static_cast<uint8_t>(buttons_ | bit);
  // Limited before the cast, so that a huge number still fits an int.
  Mouse(static_cast<int>(std::min(p[1], 10000L)) - 1, static_cast<int>(std::min(p[2], 10000L)) - 1);
}

void InputDecoder::X10Mouse(uint8_t cb, uint8_t cx, uint8_t cy) {
  if (cb < 32) return;
  uint8_t b = static_cast<uint8_t>(cb - 32);
  if (b & (64 | 128)) return;
  static constexpr uint8_t kMask[4] = {1, 4, 2, 0};
  uint8_t bit = kMask[b & 3];
  if (!(b & 32)) buttons_ = bit == 0 ? 0 : static_cast<uint8_t>(buttons_ | bit);  // 3: all released
  // The bytes carry an offset of 32 and count from 1, so 42 is column 9; a byte below 33 would go
  // negative and Mouse raises it to 0.
  Mouse(cx - 33, cy - 33);
}

std::size_t InputDecoder::DecodeUtf8(std::string_view s) {
  uint8_t b = static_cast<uint8_t>(s[0]);
  std::size_t extra;
  char32_t cp;
  // 0xC0, 0xC1 and bytes above 0xF4 cannot begin valid UTF-8 and are skipped singly. The mask
  // keeps the lead's payload bits: C4 85 gives 4, then 4 * 64 + 5 = 0x105.
  if (b >= 0xC2 && b <= 0xDF) { extra = 1; cp = b & 0x1F; }
  else if (b >= 0xE0 && b <= 0xEF) { extra = 2; cp = b & 0x0F; }
  else if (b >= 0xF0 && b <= 0xF4) { extra = 3; cp = b & 0x07; }
  else return 1;  // not a lead byte
  for (std::size_t k = 1; k <= extra; ++k) {
    if (k >= s.size()) return 0;  // the rest is still to come
    uint8_t c = static_cast<uint8_t>(s[k]);
    if ((c & 0xC0) != 0x80) return 1;  // broken: the lead dropped, the rest read afresh
    cp = (cp << 6) | (c & 0x3F);
  }
  // The smallest value for each length rules out overlong forms: E0 80 80 decodes to 0, below
  // 0x800, and is dropped whole, as are surrogates.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return extra + 1;
  int m = UnicodeToMazovia(cp);
  if (m >= 0x80) Key(static_cast<uint8_t>(m), 0, 0, 0);
  return extra + 1;
}

}  // namespace term
