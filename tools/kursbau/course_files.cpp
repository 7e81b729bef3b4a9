// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_files.h"

#include "data/case_table.h"
#include "data/code_page_1252.h"
#include "data/expected_form.h"
#include "data/text_decoding.h"
#include "tools/shared/course_text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Turns a planned course into the bytes of its files and compares what the trainer loaded with the
// plan. courseFiles() walks the plan's filled sets, writes two files for each and gathers the
// index lines on the way, so the index file comes last. courseDifference() walks the same sets in
// the same order, so position alone pairs a planned set with a loaded one. It stops at the first
// mismatch and returns a sentence about it.
QString crlfText(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += u"\r\n"_s;
    }
    return text;
}

QByteArray codePage1252Lines(const QStringList &lines)
{
    return encodeCodePage1252(crlfText(lines));
}

// A file's lines as the trainer will read them back. Code page 1252 bytes that happen to form
// valid UTF-8 ("Ãµ") would be read as UTF-8; such a file gets the UTF-8 mark instead.
QByteArray exerciseFileBytes(const QStringList &lines)
{
    const QByteArray bytes = codePage1252Lines(lines);
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) == 0; }))
        return bytes; // ASCII reads the same either way
    const QString text = crlfText(lines);
    // Tests the bytes with the decoder itself instead of guessing. "Ãµ" is C3 B5 in code page
    // 1252, which UTF-8 reads as "õ"; the texts differ, so the marked UTF-8 version is returned.
    if (decodeExerciseText(bytes) == text)
        return bytes;
    return "\xEF\xBB\xBF" + text.toUtf8();
}

QString wordText(const WordEntry &word)
{
    return quoted(word.nominative) + u" ("_s + genderToken(word.gender) + u')';
}

} // namespace

std::vector<CourseFile> courseFiles(const CoursePlan &plan, const QString &indexName)
{
    std::vector<CourseFile> files;
    QStringList indexLines;
    for (const auto &[set, nouns] : plan.filledSets()) {
        const CourseSetInfo &info = courseSetInfo(set);
        indexLines << info.endingsFile() + u",\""_s + info.name + u"\","_s + info.wordsFile();
        files.push_back({info.endingsFile(),
                         codePage1252Lines(QStringList(info.endings.begin(), info.endings.end()))});
        QStringList words;
        for (const PlacedNoun *noun : nouns)
            words << noun->entry.nominative + u',' + noun->placement.stem + u',' +
                         genderToken(noun->entry.gender);
        if (nouns.size() < DeclensionSet::maxWords)
            words << u"# Ende"_s;
        files.push_back({info.wordsFile(), exerciseFileBytes(words)});
    }
    files.push_back({indexName, codePage1252Lines(indexLines)});
    return files;
}

std::optional<QString> courseDifference(const CoursePlan &plan, const LoadResult &load,
                                        const DeclensionSets &sets)
{
    // Comes first because after a failed load the sets need not be complete, and comparing them
    // could hide the real cause.
    if (load.failure)
        return u"der Trainer lädt ihn nicht: Fehler Nr. "_s +
               QString::number(load.failure->number) + u": "_s + load.failure->description;
    std::size_t loaded = 0;
    CaseTable cases;
    cases.fill();
    for (const auto &[set, nouns] : plan.filledSets()) {
        const CourseSetInfo &info = courseSetInfo(set);
        // `loaded` is both the number of sets matched so far and the next index, so this test must
        // come before sets[loaded++].
        if (loaded == sets.size())
            return u"der Trainer lädt den Satz "_s + quoted(info.name) + u" nicht"_s;
        const DeclensionSet &got = sets[loaded++];
        if (got.name != info.name)
            return u"der Trainer lädt "_s + quoted(got.name) + u" statt "_s + quoted(info.name);
        // Equal counts also keep got.words[w] within range in the loop below.
        if (got.words.size() != nouns.size())
            return u"der Trainer lädt im Satz "_s + quoted(info.name) + u' ' +
                   QString::number(got.words.size()) + u" statt "_s +
                   QString::number(nouns.size()) + u" Wörter"_s;
        // courseFiles() writes the nouns in this order, one to a line, so word w of the set
        // belongs to noun w.
        for (std::size_t w = 0; w < nouns.size(); ++w) {
            const WordEntry meant = wordOf(*nouns[w]);
            const WordEntry word = got.words[w];
            if (word.gender != meant.gender || word.nominative != meant.nominative)
                return u"der Trainer liest im Satz "_s + quoted(info.name) + u' ' + wordText(word) +
                       u" statt "_s + wordText(meant);
            // The same endings and word give the same forms; only where they differ are the
            // forms worked out, since a difference the rule never asks (the first ending) is none.
            if (got.endings == info.endings && word.stem == meant.stem)
                continue;
            // k counts from 1 up to and including the size, and the case's name and both forms are
            // looked up with the same k.
            for (int k = 1; k <= CaseTable::size; ++k) {
                const QString asked = expectedForm(got.endings, word, k);
                const QString form = expectedForm(info.endings, meant, k);
                if (asked != form)
                    return u"der Trainer fragt im "_s + cases.name(k) + u" von "_s +
                           quoted(meant.nominative) + u' ' + quoted(asked) + u" statt "_s +
                           quoted(form);
            }
        }
    }
    // `loaded` now equals the number of planned sets, so a difference means surplus ones: with 3
    // planned and 4 loaded the text says 4 instead of 3.
    if (loaded != sets.size())
        return u"der Trainer lädt "_s + QString::number(sets.size()) + u" statt "_s +
               QString::number(loaded) + u" Sätze"_s;
    // The words of each set have matched by now. This compares the loader's own total with
    // plan.nouns, the plan's whole list.
    if (load.wordTotal != static_cast<int>(plan.nouns.size()))
        return u"der Trainer zählt "_s + QString::number(load.wordTotal) + u" statt "_s +
               QString::number(plan.nouns.size()) + u" Vokabeln"_s;
    return std::nullopt;
}

} // namespace beugung
