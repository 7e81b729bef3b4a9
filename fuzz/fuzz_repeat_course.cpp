// SPDX-License-Identifier: GPL-3.0-or-later
// The repeat course of any set the loader accepts: the input is split at "%%%%" into an endings
// file, a word file and the set's name as it stands in the index file, all served from memory.
// When that set loads, every word is answered wrongly and its repeat course written and loaded
// back. Checked: a set without words gives no course; any other course loads without a failure,
// holding each distinct word once, in order, with the set's name, endings, nominative, stem and
// gender exactly as loaded at first; the state file reads back as written; and no field of an
// answer-log line can split a line or a column, and each reads back as its text.

#include "data/course_reader.h"
#include "data/memory_file_source.h"
#include "fuzz_support.h"
#include "scorelog/answer_log.h"
#include "scorelog/repeat_course.h"

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

void checkField(const QString &text)
{
    const QString field = answerLogField(text);
    for (const QChar c : field)
        FUZZ_REQUIRE(c.unicode() >= 0x20 && c != u'\x7f' && c != u'\x85' && c != u'\u2028' &&
                     c != u'\u2029' && c != u'\ufeff');
    FUZZ_REQUIRE(answerLogFieldText(field) == text);
}

bool sameWord(const WordEntry &a, const WordEntry &b)
{
    return a.nominative == b.nominative && a.stem == b.stem && a.gender == b.gender;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::splitParts(fuzz::bytesOf(data, size), 3);
    if (parts.size() < 3)
        return 0;
    MemoryFileSource original;
    original.put(u"/kurs/e"_s, parts[0]);
    original.put(u"/kurs/w"_s, parts[1]);
    original.put(u"/kurs/kurs.ind"_s, "e," + parts[2] + ",w\r\n");
    DeclensionSets sets;
    if (CourseReader(original, u"/kurs/kurs.ind"_s).load(sets).failure || sets.size() != 1)
        return 0;
    const DeclensionSet &set = sets.front();

    std::vector<AnswerRecord> answers;
    std::vector<WordEntry> distinct;
    for (const WordEntry &word : set.words) {
        AnswerRecord answer;
        answer.setName = set.name;
        answer.endings = set.endings;
        answer.word = word;
        answers.push_back(answer);
        if (std::none_of(distinct.cbegin(), distinct.cend(),
                         [&](const WordEntry &seen) { return sameWord(seen, word); }))
            distinct.push_back(word);
        checkField(word.nominative);
        checkField(word.stem);
    }
    checkField(set.name);
    for (const QString &ending : set.endings)
        checkField(ending);

    RepeatState state;
    applyAnswers(state.words, answers);
    FUZZ_REQUIRE(state.words.size() == distinct.size());
    const std::optional<RepeatState> back = parseRepeatState(repeatStateText(state));
    FUZZ_REQUIRE(back && back->words.size() == state.words.size());
    for (std::size_t i = 0; i < state.words.size(); ++i) {
        FUZZ_REQUIRE(sameWord(back->words[i].word, state.words[i].word));
        FUZZ_REQUIRE(back->words[i].setName == set.name);
        FUZZ_REQUIRE(back->words[i].endings == set.endings);
    }

    // A set without words leaves nothing to repeat, and no course.
    const std::vector<CourseFile> files = repeatCourseFiles(state.words);
    FUZZ_REQUIRE(files.empty() == distinct.empty());
    if (files.empty())
        return 0;
    MemoryFileSource repeated;
    for (const CourseFile &file : files)
        repeated.put(u"/log/"_s + file.name, file.bytes);
    DeclensionSets loaded;
    const LoadResult result = CourseReader(repeated, u"/log/Wiederholung.ind"_s).load(loaded);
    FUZZ_REQUIRE(!result.failure);
    std::size_t i = 0;
    for (const DeclensionSet &repeatedSet : loaded) {
        FUZZ_REQUIRE(repeatedSet.name == set.name);
        FUZZ_REQUIRE(repeatedSet.endings == set.endings);
        for (const WordEntry &word : repeatedSet.words)
            FUZZ_REQUIRE(i < distinct.size() && sameWord(word, distinct[i++]));
    }
    FUZZ_REQUIRE(i == distinct.size());
    return 0;
}
