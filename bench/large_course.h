// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The largest course the trainer loads without an overflow: 128 sets of 255 words (32,640 words,
// just under the 32,767 the caption's sum can hold), written the Windows way (code page 1252,
// CR LF) with an index file that names every set.
struct LargeCourse {
    static constexpr int setCount = 128;
    static constexpr int wordsPerSet = 255;
    static constexpr int wordTotal = setCount * wordsPerSet;

    QString indexPath;
    QStringList allFiles; // the index file and every set file, each once, absolute
    qint64 totalBytes = 0;
};

// Writes the course into `folder` (which must exist): the index file "Grosser-Kurs.ind" and the
// set files in its subfolder "saetze". The content is the same on every call.
LargeCourse writeLargeCourse(const QString &folder);

// Writes `bytes` to the file at `path`, throwing when it cannot; returns their number.
qint64 writeFile(const QString &path, const QByteArray &bytes);
