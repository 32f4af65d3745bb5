// The keyboard in the DOS key model: a key is a byte; an extended key is read
// as 0 followed by its scan code. Loops that wait for input sleep in
// WaitForInput, never spin.
#pragma once

#include <cstdint>

// True when a key (or the second byte of an extended key) is waiting.
bool KeyPressed();
// Reads one byte, waiting for a key when none is there.
uint8_t ReadKey();
bool RightShiftDown();
bool LeftShiftDown();
bool CtrlDown();
bool AltDown();
// The legend of the key at the head of the input, 0 when none waits.
uint8_t HeldKey();
// Returns at once: a terminal reports no key releases.
void WaitKeyRelease();
void FlushKeyboard();
// Shows the screen and sleeps until input arrives or a short time passes.
void WaitForInput();

// Ctrl-Break: the terminal runs raw, so the break keys are ordinary keys.
void SaveBreakVector();
void InstallBreakHandler();
void RestoreBreakHandler();
