// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_icon.h"

#include <QGuiApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

namespace beugung {

// Gives the application one icon in four pixel sizes to choose from, and the desktop file name
// that ties its windows to their desktop entry.
void setWindowIcon(QGuiApplication &app)
{
    QIcon icon;
    for (const int size : {16, 32, 48, 128})
        icon.addFile(u":/icons/beugungstraining-%1.png"_s.arg(size), QSize(size, size));
    app.setWindowIcon(icon);
    app.setDesktopFileName(u"beugungstraining"_s);
}

} // namespace beugung
