// The Polish screen font: kind 1 shows every cell byte through the Mazovia
// code page (Polish letters and the zloty sign), kind 0 the plain code page 437.
#pragma once

void LoadPolishFont(int kind, int display_page);
