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

namespace beugung {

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

// Every item of a text, as the loader reads them.
std::vector<Item> itemsOf(const QString &text);

// The first unquoted item that holds a semicolon: a file separated by semicolons reads as one
// item per line.
std::optional<Item> firstItemWithSemicolon(const std::vector<Item> &items);

// Says that `shownName` separates with semicolons, which makes `item` one item, and how to fix it.
QString semicolonProblem(const QString &shownName, const Item &item);

// The three kinds of course file.
enum class FileRole { index, endings, words };

// How many of `items` the loader reads: ten endings; entries of three items up to the one whose
// first item begins with "#" (that item read too) or the 255th; every item of an index file.
qsizetype itemsRead(const std::vector<Item> &items, FileRole role);

// The lines that end in a comma which makes an item more, among the first `read` items: a line of
// several items whose last one is empty and unquoted, and for index and word files one whose
// items are no whole entries of three (an empty gender token leaves "nauta,naut," whole).
std::vector<int> linesEndingInComma(const std::vector<Item> &items, qsizetype read, FileRole role);

// Says that `lines` end in a comma and that every later item is shifted by it; one sentence for
// all of them.
QString commaProblem(const std::vector<int> &lines);

// The line of the first entry, among the first `read` items of an index or word file, that does
// not start at the start of its line, so that it and all after it are made of the wrong items.
std::optional<int> firstShiftedEntry(const std::vector<Item> &items, qsizetype read);

// The first line whose items make no whole entries of three, said with what is missing or too
// much; empty when every line holds whole entries.
QString itemCountProblem(const std::vector<Item> &items, FileRole role);

// "Zeile 3", "Die Zeilen 1 bis 5", "Die Zeilen 1, 4 und 9", at most eight numbers shown.
QString lineList(const std::vector<int> &lines);

} // namespace beugung
