// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/key_table.h"

#include <algorithm>
#include <array>

namespace beugung {

namespace {

using enum KeyStroke;
using enum KeyAction;

// Keeps the window's key bindings in one compile-time table and answers lookups by scanning it
// from the top. Both functions hand out views of this constant array rather than copies, so their
// results stay valid for the whole run. The array takes its length from the rows, so adding one
// needs no count changed.
constexpr std::array keys{
    WindowKey{Qt::Key_F5, Release, PressButton, u"cmdNeu", u"Label4", u"(F5)", u"Taste F5"},
    WindowKey{Qt::Key_F6, Release, PressButton, u"cmdCheck", u"Label5", u"(F6)", u"Taste F6"},
    WindowKey{Qt::Key_F7, Release, PressButton, u"cmdKorr", u"Label6", u"(F7)", u"Taste F7"},
    WindowKey{Qt::Key_F1, Release, ToggleBox, u"chkMaskulinum", u"chkMaskulinum", u"m (F1)",
              u"Taste F1"},
    WindowKey{Qt::Key_F2, Release, ToggleBox, u"chkFemininum", u"chkFemininum", u"f (F2)",
              u"Taste F2"},
    WindowKey{Qt::Key_F3, Release, ToggleBox, u"chkNeutrum", u"chkNeutrum", u"n (F3)", u"Taste F3"},
    WindowKey{Qt::Key_Escape, Release, PressButton, u"cmdEnd", u"Label8", u"(Esc)", u"Taste Esc"},
    WindowKey{Qt::Key_L, AltPress, PressButton, u"cmdLoad", u"Label3", u"(Alt + L)",
              u"Taste Alt+L"},
    WindowKey{Qt::Key_T, AltPress, PressButton, u"cmdHelp", u"Label7", u"(Alt + T)",
              u"Taste Alt+T"},
};

} // namespace

std::span<const WindowKey> windowKeys()
{
    return keys;
}

const WindowKey *findWindowKey(int key, KeyStroke stroke)
{
    // Key and stroke must both match: Qt::Key_L with AltPress finds the cmdLoad row, with Release
    // it finds none.
    const auto row = std::find_if(keys.begin(), keys.end(), [&](const WindowKey &candidate) {
        return candidate.key == key && candidate.stroke == stroke;
    });
    return row == keys.end() ? nullptr : &*row;
}

} // namespace beugung
