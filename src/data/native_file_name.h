// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace beugung {

// File names as the system stores them. On Linux a name is any bytes: unzip programs write names
// that are not UTF-8 (code page 437 bytes from a zip made by Windows Explorer), which Qt's own
// directory listing leaves out and its encoding cannot name. Such a name is held in a QString
// with each byte that is not part of a UTF-8 character as the lone surrogate U+DC00 + byte, the
// escaping Python calls "surrogateescape"; every other name is the usual QString.

// The name's bytes: UTF-8, with each escaped byte given back as itself.
QByteArray nativeFileName(const QString &name);

// A name's bytes as text, each byte that is not part of a UTF-8 character escaped.
QString decodedFileName(QByteArrayView bytes);

// True when `name` holds an escaped byte.
bool hasEscapedBytes(const QString &name);

// The name for a message: each escaped byte shown as "\x9a".
QString shownFileName(const QString &name);

} // namespace beugung
