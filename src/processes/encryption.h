// "Szyfrowanie / Deszyfrowanie": every byte of the source XORed with the
// password byte of its position and with the password's byte sum, so that a
// second run with the same password gives the first file back.
#pragma once

#include <string_view>

#include "ui/string255.h"

// The command (2, 7): asks for the password (unless an external run was
// given one), then enciphers App.SourceFile, or each file of the list, into
// App.TargetFile.
void EncryptText();
// The password dialog at column x, row y; empty when left with Esc. The
// hidden field starts from `current` each time it is entered.
String255 EnterPassword(std::string_view current, int x, int y);
