// Turns the bytes a terminal sends for keys and the mouse into input events of
// the DOS key model. Bytes may arrive split anywhere; a lone Esc is told from
// the start of a sequence by the time that passes after it, so the caller
// feeds the bytes with the time they arrived and calls Tick while bytes are
// held. Unknown or malformed sequences are dropped whole, never typed.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "terminal/terminal.h"

namespace term {

class InputDecoder {
 public:
  // A held Esc (alone, or with "[" or "O") becomes a key after this long.
  static constexpr int64_t kEscTimeoutMs = 40;
  // Any other unfinished sequence is dropped after this long.
  static constexpr int64_t kSequenceTimeoutMs = 400;

  // Decodes the bytes that arrived at now_ms (a monotonic clock).
  void Feed(std::string_view bytes, int64_t now_ms);
  // Resolves held bytes whose time is up.
  void Tick(int64_t now_ms);
  // True while part of a sequence is held: the caller should Tick soon.
  bool Pending() const { return !held_.empty(); }
  // Milliseconds until Tick has work to do, -1 when nothing is held.
  int MsUntilTick(int64_t now_ms) const;
  // Forgets held bytes and held mouse buttons (input thrown away).
  void Reset();

  // The decoded events, oldest first; the caller takes them from here.
  std::deque<InputEvent>& Events() { return events_; }
  uint8_t MouseButtons() const { return buttons_; }

 private:
  std::size_t DecodeOne(std::string_view s);
  std::size_t DecodeEsc(std::string_view s);
  std::size_t DecodeCsi(std::string_view s);
  std::size_t DecodeSs3(std::string_view s);
  std::size_t DecodeUtf8(std::string_view s);
  void CsiKey(std::string_view params, char final_byte);
  void SgrMouse(std::string_view params, char final_byte);
  void X10Mouse(uint8_t cb, uint8_t cx, uint8_t cy);
  void CodepointKey(long cp, uint8_t mods);
  void Byte(uint8_t b);
  void AltChar(uint8_t c, uint8_t extra_shift);
  void Key(uint8_t code, uint8_t scan, uint8_t shift, uint8_t legend);
  void Ext(uint8_t scan, uint8_t shift);
  void Mouse(int col, int row);
  int64_t HeldTimeout() const;

  std::string held_;
  int64_t held_at_ = 0;
  bool discarding_ = false;  // inside an over-long sequence, up to its final byte
  uint8_t buttons_ = 0;
  std::deque<InputEvent> events_;
};

}  // namespace term
