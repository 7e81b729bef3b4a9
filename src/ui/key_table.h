// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <Qt>
#include <span>

namespace beugung {

// The window's keys, one row each: the one place where a key is bound, named under its button and
// described to a screen reader. The window's key preview acts on these rows, its legends and its
// accessible descriptions are set from them, and the key tests walk them. Modifiers are not looked
// at for a released key (Shift+F5 acts like F5); an access key acts with Alt alone.
enum class KeyStroke {
    Release,  // acts when released, and only when the window saw the key pressed
    AltPress, // Alt with the key: acts at once on the press
};

enum class KeyAction {
    PressButton, // clicks the control while it is enabled
    ToggleBox,   // ticks the gender box when clear, clears it otherwise
};

struct WindowKey {
    Qt::Key key;
    KeyStroke stroke;
    KeyAction action;
    QStringView control;     // object name of the button pressed or the box toggled
    QStringView legendOn;    // the label under the button, or the box whose caption names the key
    QStringView legend;      // the text shown there
    QStringView description; // what a screen reader says about the control besides its name
};

// In the order the key preview compares them: F5, F6, F7, F1, F2, F3, Esc, then the access keys.
std::span<const WindowKey> windowKeys();

// The row of `key` acting on `stroke`, or nullptr when the key is not the window's.
const WindowKey *findWindowKey(int key, KeyStroke stroke);

} // namespace beugung
