// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/typed_character.h"

#include <QKeyEvent>

namespace beugung {

char16_t typedCharacter(const QKeyEvent &press)
{
    const int key = press.key();
    const Qt::KeyboardModifiers modifiers = press.modifiers();
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return control ? u'\n' : u'\r';
    if (key == Qt::Key_Escape)
        return 27;
    // X gives some of these control characters as text and others not; decide by the key.
    if (control && !modifiers.testFlag(Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char16_t>(key - Qt::Key_A + 1);
        if (key == Qt::Key_BracketLeft)
            return 27;
    }
    const QString text = press.text();
    return text.size() == 1 ? text.front().unicode() : char16_t{0};
}

} // namespace beugung
