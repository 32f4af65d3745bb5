// The mouse: positions in 0-based screen cells, buttons as a mask
// (1 left, 2 right, 4 middle). Without a mouse every test answers no.
#pragma once

#include <cstdint>

extern bool MousePresent;
extern int LastMouseCol;
extern int LastMouseRow;
extern int LastMouseButtons;

// Clears the mouse state (toolkit start).
void ResetMouseState();
bool DetectMouse();
void ShowMouse();
void HideMouse();
void ReadMouse(int& col, int& row, int& buttons);
int MouseColumn();
int MouseRow();
bool MouseIn(int x1, int y1, int x2, int y2);
bool MouseButtonDown(int button);
void WaitMouseRelease();
