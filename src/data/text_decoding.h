// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Exercise files come as code page 1252 (the trainer's native format) or as UTF-8 (what editors on
// Linux write). A file that starts with the UTF-8 byte-order mark, or that is valid UTF-8 and holds
// any byte above 127, is read as UTF-8; every other file as code page 1252.
QString decodeExerciseText(const QByteArray &bytes);
