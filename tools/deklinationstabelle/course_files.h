// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/item_reader.h"
#include "data/load_diagnostics.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The files of a course as the tool looks at them again, after the load.

// The bytes of a regular file of at most the loader's bound, or nothing.
std::optional<QByteArray> readCourseFile(const QString &path);

// The lines of a text, ended as the loader ends them (CR LF, LF or CR); a line end at the very
// end closes the last line. Line n is element n - 1.
QStringList courseLines(const QString &text);

// A line of nothing but blanks, which the loader reads as one empty item.
bool isBlankLine(const QString &line);

// The file the load read for a set-file name as written, also when it was found only by case or
// by its file name.
QString setFileReadPath(const QDir &indexFolder, const QString &written,
                        const LoadDiagnostics &diagnostics);

// What is wrong with the encoding of a course file, as a German sentence naming `shownName`:
// UTF-16 (Notepad's "Unicode") or other bytes with NULs. Empty for code page 1252 and UTF-8.
QString encodingProblem(const QString &shownName, const QByteArray &bytes);

// "„text“", the tool's quotation of text from a file.
QString quotedText(const QString &text);

// Every item of a text, as the loader reads them.
std::vector<Item> itemsOf(const QString &text);

// The first unquoted item that holds a semicolon: a file separated by semicolons reads as one
// item per line.
std::optional<Item> firstItemWithSemicolon(const std::vector<Item> &items);

// Says that `shownName` separates with semicolons, which makes `item` one item, and how to fix it.
QString semicolonProblem(const QString &shownName, const Item &item);
