// Modal message boxes, yes/no questions and I/O error messages, the mouse
// click test with its press highlight, and the scroll-bar painters.
// Strings are Mazovia bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/string255.h"

// The colours a button's cells take while it is clicked (yellow on magenta).
extern int PressFg, PressBg;
void ResetPressColours();

// Batch runs: with batch set, MessageBox shows nothing and waits for nothing;
// it writes "Title: line1 line2 line3" in UTF-8 to standard error, or hands
// the title and the joined lines (both UTF-8, trimmed) to report when set.
// AskYesNo answers NIE at once.
struct DialogHooks {
  bool batch = false;
  std::function<void(std::string_view title, std::string_view lines_utf8)> report;
};
extern DialogHooks Dialogs;

// A message with one "Dobrze" button; closes only on Enter or a click on the
// button. Column 0 centres the box. Empty lines take no row.
void MessageBox(int col, int row, int fg, int bg, std::string_view title, std::string_view line1,
                std::string_view line2, std::string_view line3);
// A question with "TAK" (Enter) and "NIE" (Esc) buttons; true for TAK.
bool AskYesNo(int col, int row, int fg, int bg, std::string_view line1, std::string_view line2,
              std::string_view title);
// Shows the message of an I/O result code; false (nothing shown) for code 0.
bool ReportIoError(uint16_t code);
// How many I/O errors ReportIoError has shown (an external run that saw one fails).
extern int IoErrorsReported;
// The Polish message of an I/O result code.
String255 IoErrorMessage(uint16_t code);

// True when the button (1 left, 2 right, 3 middle) is held with the mouse
// inside the 0-based rectangle. Then highlight paints the rectangle in the
// press colours and wait_release waits until the buttons are let go.
// Waits outside a dialog's fields for Tab, Enter or Esc: the right button is
// Tab, a click on the accept button (0-based columns ok_x1..ok_x2 of the
// 0-based row) Enter and on the cancel button Esc, both shown pressed while
// held.
uint8_t WaitDialogButtons(int row, int ok_x1, int ok_x2, int cancel_x1, int cancel_x2);
bool ClickedIn(int x1, int y1, int x2, int y2, int button, bool wait_release, bool highlight);

// Scroll bars: the thumb offset is round((a + b - 1) * (length - 2) / total),
// kept on the track. The bar is drawn only when the thumb moved or prev_thumb
// is 255. The vertical bar is two columns wide on rows top .. top + length;
// the horizontal one covers columns col .. col + length.
int VerticalScrollBar(int col, int top, int length, int prev_thumb, int32_t a, int32_t total,
                      int32_t b);
int HorizontalScrollBar(int col, int row, int length, int prev_thumb, int32_t a, int32_t total,
                        int32_t b);
