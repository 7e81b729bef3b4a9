// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

namespace beugung {

// The character a key press types into a text box, as the trainer's home system types it:
// Return and keypad Enter type 13 (with Ctrl 10), Esc 27, Ctrl with a letter its control
// character (Ctrl+M is 13, Ctrl+J 10), Ctrl+[ 27; otherwise the key's one character, or 0 when
// the press types none or several.
char16_t typedCharacter(const QKeyEvent &press);

} // namespace beugung
