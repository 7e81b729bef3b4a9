// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace beugung {

// Exercise files come as code page 1252 (the trainer's native format) or as UTF-8 (what editors on
// Linux write). A file that starts with the UTF-8 byte-order mark, or that is valid UTF-8 and holds
// any byte above 127, is read as UTF-8; every other file as code page 1252.
enum class TextEncoding : quint8 { CodePage1252, Utf8 };

// How a file's bytes are read: in which encoding, and from which byte on (past a byte-order mark).
struct ExerciseEncoding {
    TextEncoding encoding = TextEncoding::CodePage1252;
    qsizetype start = 0;
};
ExerciseEncoding exerciseEncoding(QByteArrayView bytes);

// A piece of a file's text, cut at ASCII bytes or at the text's ends. No such cut falls inside a
// character in either encoding, so the pieces decode to the same characters as the whole text.
QString decodeExercisePiece(QByteArrayView piece, TextEncoding encoding);

// The whole file's text.
QString decodeExerciseText(QByteArrayView bytes);

} // namespace beugung
