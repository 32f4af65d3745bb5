// The main screen: frame, title row, work area with the logo, status panel
// and the bottom hint bar.
#pragma once

#include <string_view>

// The outer and title boxes, the title row, the bottom bar and its label.
void DrawScreenFrame();
// The title row: blank on the window colour, or the external-mode title.
void DrawTitleRow(bool external);
void DrawMainScreen();
// "*" asks for the blinking busy message.
void ShowHint(std::string_view text);
void ShowStatusPanel(int with_frame, std::string_view source, std::string_view target,
                     std::string_view standard, std::string_view line_end, std::string_view format);
// The status panel as the main loop shows it, from AppState.
void ShowCurrentStatus(int with_frame);
void DrawLogo();
