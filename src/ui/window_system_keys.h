// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <optional>

namespace beugung {

// Asks the window system whether it holds a key down right now (a round trip to the X server,
// which answers after every event it sent before). `nativeScanCode` is the key event's native
// scan code, the X key code. Empty when the window system cannot tell (not X, no such code).
std::optional<bool> windowSystemHoldsKey(quint32 nativeScanCode);

} // namespace beugung
