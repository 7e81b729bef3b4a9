// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"
#include "scorelog/answer_log.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace beugung {

// The repeat course beside the answer log: Wiederholung.ind and its set files in Wiederholung/.
inline const QString repeatCourseFileName = QStringLiteral("Wiederholung.ind");
inline const QString repeatCourseFolderName = QStringLiteral("Wiederholung");
// What the course holds, and which of its files the trainer wrote: read back at each update, so
// the ever-growing answer log is never read again.
inline const QString repeatStateFileName = QStringLiteral("Wiederholung/Stand.txt");
// Held while the course is rewritten, beside it.
inline const QString repeatLockFileName = QStringLiteral(".Wiederholung.lock");

// A word still to repeat. A word is its nominative, stem, gender and its set's ten endings; the
// set's name goes with it into the course.
struct RepeatWord {
    QString setName;
    std::array<QString, 10> endings;
    WordEntry word;
    int perfectSince = 0; // perfect answers since the last mistake

    bool sameWord(const AnswerRecord &answer) const;
};

// Perfect answers after its last mistake that take a word out of the course.
inline constexpr int perfectAnswersToLeave = 2;

// The rule, answer by answer in order: an answer that is not perfect (wrong form, wrong gender or
// with "Tipp") puts its word in, or back to no perfect answer; a perfect one counts, and the
// second in a row takes the word out. Perfect answers to words not in the course change nothing.
// New words go at the end, so the course keeps the order of the mistakes.
void applyAnswers(std::vector<RepeatWord> &words, const std::vector<AnswerRecord> &answers);

// One file of the course, by its name relative to the log's folder.
struct CourseFile {
    QString name;
    QByteArray bytes;
};

// The index file and the set files for `words`: one endings file per set name and endings, one
// word file for each 255 of its words, each a line of the index file (at most 255 lines and
// 32,767 words, what a load takes). Code page 1252 with CR LF, or UTF-8 with its byte-order mark
// for a file whose text code page 1252 cannot hold exactly. Empty for no words.
std::vector<CourseFile> repeatCourseFiles(const std::vector<RepeatWord> &words);

// An item of an exercise file that reads back as `text`: in double quotes when it holds a comma
// or blanks at its ends, or starts with U+FEFF; one that holds a double quote (and so was read
// unquoted) as it is, after a blank when it starts with U+FEFF.
QString exerciseItem(const QString &text);

// The state file: the words with their counts, and for every course file the SHA-256 of what was
// written and of what stood there before (a file may be either after a crash between renames).
struct WrittenFile {
    QString name;
    QByteArray writtenHash; // empty: to be removed
    QByteArray formerHash;  // empty: there was none
};
struct RepeatState {
    std::vector<RepeatWord> words;
    std::vector<WrittenFile> files;
};
QByteArray repeatStateText(const RepeatState &state);
// None for anything but a state file as repeatStateText writes it.
std::optional<RepeatState> parseRepeatState(const QByteArray &bytes);

// Applies `answers` to the repeat course in `folder` and rewrites its files: each under a
// temporary name, renamed into place; removed when no word is left. A file the trainer did not
// write (or that was changed since) is never overwritten nor removed: then nothing is written and
// the German reason comes back. Holds the lock file `lockPath` meanwhile, so two trainers that end
// at once both count; another trainer's lock is waited for a few seconds, in `whileLocked` when
// given (false from it: go on without the lock).
std::optional<QString> updateRepeatCourse(const QString &folder, const QString &lockPath,
                                          const std::vector<AnswerRecord> &answers,
                                          const ScoreLogWait &whileLocked = {});

} // namespace beugung
