/*
 * Two terminals without a screen supply input from memory. The script methods of HeadlessTerminal
 * queue events in script_ and return the object for chaining, and its Fill hands them over in that
 * order; BatchTerminal makes up an Esc for each wait instead. Both ignore the timeout, so no real
 * time passes.
 */
#include "terminal/headless_terminal.h"

#include "terminal/key_legend.h"

namespace term {

void HeadlessTerminal::Fill(int) {
  if (script_.empty()) throw ScriptExhausted();
  pending_.push_back(std::move(script_.front()));
  script_.pop_front();
}

HeadlessTerminal& HeadlessTerminal::Key(uint8_t code, uint8_t shift) {
  InputEvent e;
  e.key.code = code;
  e.key.legend = LegendOfChar(code);
  if (code >= 'A' && code <= 'Z') shift |= kLeftShift;
  if (code >= 1 && code <= 26 && code != 8 && code != 9 && code != 13) shift |= kCtrl;
  e.key.shift = shift;
  script_.push_back(std::move(e));
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Ext(uint8_t scan, uint8_t shift) {
  InputEvent e;
  e.key.code = 0;
  e.key.scan = scan;
  e.key.shift = shift;
  e.key.legend = LegendOfScan(scan);
  script_.push_back(std::move(e));
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Alt(char key) {
  uint8_t legend = LegendOfChar(static_cast<uint8_t>(key));
  InputEvent e;
  e.key.code = 0;
  e.key.scan = AltScanOfLegend(legend);
  e.key.shift = kAlt;
  e.key.legend = legend;
  script_.push_back(std::move(e));
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Ctrl(char letter) {
  uint8_t legend = LegendOfChar(static_cast<uint8_t>(letter));
  InputEvent e;
  e.key.shift = kCtrl;
  e.key.legend = legend;
  if (legend == 0x09) {  // Ctrl+Tab has no character of its own
    e.key.code = 0;
    e.key.scan = 0x94;
  } else {
    // The low five bits of a letter are its control code: 'C' (0x43) gives 3.
    e.key.code = static_cast<uint8_t>(legend & 0x1F);
  }
  script_.push_back(std::move(e));
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Text(std::string_view mazovia) {
  for (char c : mazovia) Key(static_cast<uint8_t>(c));
  return *this;
}

HeadlessTerminal& HeadlessTerminal::MouseTo(int col, int row, uint8_t buttons) {
  InputEvent e;
  e.kind = InputEvent::kMouse;
  e.mouse = {col, row, buttons};
  script_.push_back(std::move(e));
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Click(int col, int row) {
  // Press and release are separate script items, so a click takes two calls of Fill.
  MouseTo(col, row, 1);
  return MouseTo(col, row, 0);
}

HeadlessTerminal& HeadlessTerminal::Then(std::function<void()> check) {
  InputEvent e;
  e.kind = InputEvent::kAction;
  e.action = std::move(check);
  script_.push_back(std::move(e));
  return *this;
}

}  // namespace term

namespace term {

void BatchTerminal::Fill(int) {
  // The count covers the object's whole life and is not reset: the 10001st wait throws.
  if (++waits_ > 10000) throw BatchStalled();
  InputEvent e;
  e.key.code = 27;
  e.key.legend = 27;
  pending_.push_back(std::move(e));
}

}  // namespace term
