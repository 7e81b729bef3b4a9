// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QGuiApplication;

namespace beugung {

// Gives every window of the trainer its own icon (built into the program, so the build tree and
// a portable copy show it too) and names its desktop entry for window managers that match by it.
void setWindowIcon(QGuiApplication &app);

} // namespace beugung
