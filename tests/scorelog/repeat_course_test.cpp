// SPDX-License-Identifier: GPL-3.0-or-later
// The repeat course: the words whose latest answer was not perfect, until answered perfectly
// twice since; written as a course that loads like any other, with the original's forms.
#include "scorelog/repeat_course.h"

#include "data/expected_form.h"
#include "data/load_index_file.h"
#include "support/fakes.h"
#include "support/temp_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Ten endings, the same list and order as `e1.txt` below. Equal neighbours are intended: entries
// may repeat, so an ending is told by its position and not by its text. Index 6, "arum", is the
// one a later test changes to get a different word.
const std::array<QString, 10> aEndings = {u"a"_s,  u"ae"_s,   u"ae"_s, u"am"_s, u"a"_s,
                                          u"ae"_s, u"arum"_s, u"is"_s, u"as"_s, u"is"_s};

// Builds one answer as the log would hand it over. As the rule table below shows, 3 points without
// the hint count as perfect, while 0, 1 or 2 points, with or without the hint, count as a mistake.
// Endings and set name are parameters because both travel into the course with the word; tests
// that load real sets must pass their own.
AnswerRecord answer(const WordEntry &word, int points, bool hint = false,
                    const std::array<QString, 10> &endings = aEndings,
                    const QString &setName = u"a-Deklination"_s)
{
    AnswerRecord record;
    record.setName = setName;
    record.endings = endings;
    record.word = word;
    record.points = points;
    record.hintUsed = hint;
    return record;
}

const WordEntry rosa{u"rosa"_s, u"ros"_s, GenderCode::Feminine};
const WordEntry nauta{u"nauta"_s, u"naut"_s, GenderCode::Masculine};

// Folds each word and its count of perfect answers into one text such as "rosa:1", in the order of
// the vector. Comparing two such lists therefore checks which words stay, their counts and their
// order in one step.
QStringList nominatives(const std::vector<RepeatWord> &words)
{
    QStringList list;
    for (const RepeatWord &word : words)
        list << word.word.nominative + u':' + QString::number(word.perfectSince);
    return list;
}

// Runs of answers, each a list of (word, points, hint); what stays after the last run.
TEST(RepeatRule, WordsComeInWithAMistakeAndLeaveAfterTwoPerfectAnswers)
{
    // The word is held by pointer, which is fine here because the table points only at the
    // constants above, and these outlive it.
    struct Given {
        const WordEntry *word;
        int points;
        bool hint;
    };
    // Two rows worth tracing. "Left and missed again": 0 points bring rosa in at 0, two perfect
    // answers take it to 1 and then out, and the last mistake brings it in afresh at 0. "Order of
    // the mistakes": nauta comes first, leaves after two perfect answers, and on its new mistake
    // goes behind rosa rather than back to its old place.
    const struct {
        const char *name;
        std::vector<std::vector<Given>> runs;
        QStringList left;
    } cases[] = {
        {"perfect only", {{{&rosa, 3, false}}}, {}},
        {"wrong form", {{{&rosa, 1, false}}}, {u"rosa:0"_s}},
        {"wrong gender", {{{&rosa, 2, false}}}, {u"rosa:0"_s}},
        {"right with the hint", {{{&rosa, 2, true}}}, {u"rosa:0"_s}},
        {"one perfect after", {{{&rosa, 0, false}}, {{&rosa, 3, false}}}, {u"rosa:1"_s}},
        {"two perfect after, over three runs",
         {{{&rosa, 0, false}}, {{&rosa, 3, false}}, {{&rosa, 3, false}}},
         {}},
        {"a mistake in between starts again",
         {{{&rosa, 0, false}, {&rosa, 3, false}}, {{&rosa, 2, true}, {&rosa, 3, false}}},
         {u"rosa:1"_s}},
        {"left and missed again in one run",
         {{{&rosa, 0, false}, {&rosa, 3, false}, {&rosa, 3, false}, {&rosa, 1, false}}},
         {u"rosa:0"_s}},
        {"order of the mistakes",
         {{{&nauta, 0, false}, {&rosa, 0, false}},
          {{&nauta, 3, false}, {&nauta, 3, false}},
          {{&nauta, 1, false}}},
         {u"rosa:0"_s, u"nauta:0"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list lives across the runs of a case while the answers are rebuilt for each run.
        // That is what lets two perfect answers given in different runs add up.
        std::vector<RepeatWord> words;
        for (const auto &run : c.runs) {
            std::vector<AnswerRecord> answers;
            for (const Given &given : run)
                answers.push_back(answer(*given.word, given.points, given.hint));
            applyAnswers(words, answers);
        }
        EXPECT_EQ(nominatives(words), c.left);
    }
}

// A word is the same only if endings and gender match as well as the nominative. Were the
// nominative alone compared, the two perfect answers below would take out both entries, or count
// for the wrong one.
TEST(RepeatRule, TheSameNominativeWithOtherEndingsIsAnotherWord)
{
    std::array<QString, 10> other = aEndings;
    other[6] = u"um"_s;
    std::vector<RepeatWord> words;
    applyAnswers(words, {answer(rosa, 0), answer(rosa, 0, false, other)});
    // A wrong size has to end the test here, since `words[0]` is read further down.
    ASSERT_EQ(words.size(), 2u);
    applyAnswers(words, {answer(rosa, 3), answer(rosa, 3)});
    ASSERT_EQ(words.size(), 1u);
    // The two perfect answers carried `aEndings`, so the entry with "um" must be the one left
    // over.
    EXPECT_EQ(words[0].endings, other);
    // Another gender is another word too.
    applyAnswers(words, {answer({u"rosa"_s, u"ros"_s, GenderCode::Common}, 0, false, other)});
    EXPECT_EQ(words.size(), 2u);
}

// An original course with what a course may hold: a set name with a comma, an empty ending, a
// stem with an inner blank, blanks kept by quotes, code page 1252 letters and, in a UTF-8 file,
// letters code page 1252 has not.
struct Original {
    TempFolder folder;
    DeclensionSets sets;

    // Writes the four set files and the index, then loads them. Both the files and the loaded sets
    // stay available, so a test can delete the folder and still compare against `sets`.
    Original()
    {
        // All ten endings stand on one line here, while the repeat course writes one to a line;
        // the loader takes both.
        folder.write(u"e1.txt"_s, "a,ae,ae,am,a,ae,arum,is,as,is\r\n");
        folder.write(u"w1.txt"_s, crlfLines({"rosa,ros,f", "po\xEBta,po\xEBt,m",
                                             "\"ab c\",\"ab c\",m/f", "\" lux \",\" luc\",f"}));
        folder.write(
            u"e2.txt"_s,
            "\xEF\xBB\xBF"
            "us,\xC4\xAB,\xC5\x8D,um,\xC5\x8D,,\xC5\x8Drum,\xC4\xABs,\xC5\x8Ds,\xC4\xABs\r\n");
        // The literal is split after the byte-order mark because a hex escape takes in every hex
        // digit that follows: "\xBFd" would be read as one escape that is too large for a byte.
        // Keep such splits before the letters a to f.
        folder.write(u"w2.txt"_s, "\xEF\xBB\xBF"
                                  "d\xC4\x81minus,domin,m\r\nbellum,bell,n\r\n");
        // Each line names the endings file, the set and the word file. The first set name needs
        // its quotes because of the comma. Its single byte \xEB followed by "t" is not valid
        // UTF-8, which settles the encoding for the whole index, so the two bytes \xC4\x81 in the
        // second name are not read as one letter.
        folder.write(u"k.ind"_s,
                     crlfLines({"e1.txt,\"a-Deklination, Feminina und po\xEBta\",w1.txt",
                                "e2.txt,o-Dekl\xC4\x81,w2.txt"}));
        // (the index file is read as UTF-8 only when valid: here it is code page 1252)
        const LoadResult result = loadIndexFile(folder.filePath(u"k.ind"_s), sets);
        // The ASSERT macros return from the function they stand in and do not compile in a
        // constructor, so a failed load is only recorded here. The test that uses this struct
        // checks the number of sets itself before it indexes them.
        EXPECT_FALSE(result.failure.has_value());
    }

    // Zero points for each word bring all of them into the course. Each answer takes endings and
    // name from its own set; with the defaults of `answer` the words of both sets would end up in
    // one.
    std::vector<AnswerRecord> wrongAnswersToAll() const
    {
        std::vector<AnswerRecord> answers;
        for (const DeclensionSet &set : sets)
            for (const WordEntry &word : set.words.entries())
                answers.push_back(answer(word, 0, false, set.endings, set.name));
        return answers;
    }
};

// Compares what was loaded and also the forms worked out from it, so a blank lost from a stem or
// an ending shifted by one place shows up twice.
void expectSameForms(const DeclensionSet &repeated, const DeclensionSet &original)
{
    EXPECT_EQ(repeated.name, original.name);
    EXPECT_EQ(repeated.endings, original.endings);
    // Guards the loop, which indexes both word lists with the same `i`. It leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(repeated.wordCount(), original.wordCount());
    for (std::size_t i = 0; i < repeated.words.size(); ++i) {
        const WordEntry a = repeated.words[i];
        const WordEntry b = original.words[i];
        EXPECT_EQ(a.nominative, b.nominative);
        EXPECT_EQ(a.stem, b.stem);
        EXPECT_EQ(a.gender, b.gender);
        // `expectedForm` is called with form numbers from 1 to 10, whereas the endings array
        // starts at 0.
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(expectedForm(repeated.endings, a, k), expectedForm(original.endings, b, k));
    }
}

TEST(RepeatCourse, LoadsWithTheOriginalsNamesEndingsAndForms)
{
    Original original;
    ASSERT_EQ(original.sets.size(), 2u);
    TempFolder log;
    ASSERT_EQ(updateRepeatCourse(log.path(), log.filePath(u".Wiederholung.lock"_s),
                                 original.wrongAnswersToAll()),
              std::nullopt);
    // The original may move away: the repeat course holds copies.
    ASSERT_TRUE(QDir(original.folder.path()).removeRecursively());

    DeclensionSets repeated;
    const LoadResult result = loadIndexFile(log.filePath(u"Wiederholung.ind"_s), repeated);
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    // Four words from `w1.txt` and two from `w2.txt`.
    EXPECT_EQ(result.wordTotal, 6);
    ASSERT_EQ(repeated.size(), 2u);
    expectSameForms(repeated[0], original.sets[0]);
    expectSameForms(repeated[1], original.sets[1]);

    // Code page 1252 where it holds the text, UTF-8 where it does not; CR LF throughout.
    EXPECT_TRUE(log.read(u"Wiederholung/Woerter-001.txt"_s).contains("po\xEBta,po\xEBt,m\r\n"));
    EXPECT_EQ(log.read(u"Wiederholung/Endungen-001.txt"_s),
              crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"}));
    // The letter ā in this set's words is not in code page 1252, so this file must be UTF-8 and
    // say so with its byte-order mark. The encoding is chosen per file: the first set's word file
    // keeps single-byte letters.
    EXPECT_TRUE(log.read(u"Wiederholung/Woerter-002.txt"_s).startsWith("\xEF\xBB\xBF"));
    // The 60 bytes are 29 for the path, 2 for the comma and the opening quote, and 29 of the set
    // name, ending just before its ë. The path is written with a backslash, and the name is quoted
    // again because of its comma.
    EXPECT_EQ(log.read(u"Wiederholung.ind"_s).left(60),
              "Wiederholung\\Endungen-001.txt,\"a-Deklination, Feminina und p");
}

// U+FEFF is a letter like any other inside an item, but at the start of a file it would be taken
// for the byte-order mark: the course keeps it either way, also where a double quote in the item
// leaves no way to quote it.
TEST(RepeatCourse, KeepsAnItemThatStartsWithTheByteOrderMarksCharacter)
{
    // In the first row the file has a byte-order mark and then a quoted item that consists of
    // U+FEFF alone. In the second a leading blank keeps U+FEFF away from the start of the file;
    // the blank is dropped on loading, and the item is U+FEFF followed by a double quote.
    const struct {
        QByteArray endingsFile;
        QString firstEnding;
    } cases[] = {
        {"\xEF\xBB\xBF\"\xEF\xBB\xBF\",ae,ae,am,a,ae,arum,is,as,is\r\n", QString(QChar(0xfeff))},
        {" \xEF\xBB\xBF\",ae,ae,am,a,ae,arum,is,as,is\r\n", QChar(0xfeff) + u"\""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.endingsFile.toStdString());
        TempFolder folder;
        folder.write(u"e.txt"_s, c.endingsFile);
        folder.write(u"w.txt"_s, "\xEF\xBB\xBF\"\xEF\xBB\xBFrosa\",ros,f\r\n");
        folder.write(u"k.ind"_s, "\xEF\xBB\xBF"
                                 "e.txt,\"\xEF\xBB\xBF"
                                 "a, b\",w.txt\r\n");
        DeclensionSets original;
        ASSERT_FALSE(loadIndexFile(folder.filePath(u"k.ind"_s), original).failure);
        // Makes sure the original really was loaded with the character. If the loader had dropped
        // it here, original and copy would agree without it and the comparison at the end would
        // prove nothing.
        ASSERT_EQ(original.at(0).endings[0], c.firstEnding);
        ASSERT_EQ(original.at(0).name, QChar(0xfeff) + u"a, b"_s);
        TempFolder log;
        const DeclensionSet &set = original.at(0);
        ASSERT_EQ(updateRepeatCourse(log.path(), log.filePath(u".Wiederholung.lock"_s),
                                     {answer(set.words.at(0), 0, false, set.endings, set.name)}),
                  std::nullopt);
        DeclensionSets repeated;
        ASSERT_FALSE(loadIndexFile(log.filePath(u"Wiederholung.ind"_s), repeated).failure);
        ASSERT_EQ(repeated.size(), 1u);
        expectSameForms(repeated[0], set);
    }
}

TEST(RepeatCourse, AWordFileHoldsAtMost255Words)
{
    // 300 missed words of one set are 45 more than a word file takes, so the set must appear twice
    // in the index under the same name: w0 to w254 first, then w255 to w299. The last word is thus
    // at position 44 of the second part.
    std::vector<AnswerRecord> answers;
    for (int i = 0; i < 300; ++i)
        answers.push_back(answer(
            {u"w"_s + QString::number(i), u"s"_s + QString::number(i), GenderCode::Neuter}, 1));
    TempFolder log;
    ASSERT_EQ(updateRepeatCourse(log.path(), log.filePath(u".Wiederholung.lock"_s), answers),
              std::nullopt);
    DeclensionSets repeated;
    const LoadResult result = loadIndexFile(log.filePath(u"Wiederholung.ind"_s), repeated);
    ASSERT_FALSE(result.failure.has_value());
    ASSERT_EQ(repeated.size(), 2u);
    EXPECT_EQ(repeated[0].wordCount(), 255);
    EXPECT_EQ(repeated[1].wordCount(), 45);
    EXPECT_EQ(repeated[1].words.at(44).nominative, u"w299"_s);
    EXPECT_EQ(repeated[0].name, repeated[1].name);
}

TEST(RepeatCourse, IsRemovedWhenNothingIsLeftAndKeepsWhatItDidNotWrite)
{
    TempFolder log;
    const QString lock = log.filePath(u".Wiederholung.lock"_s);
    ASSERT_EQ(updateRepeatCourse(log.path(), lock, {answer(rosa, 0), answer(nauta, 0)}),
              std::nullopt);
    // A file of the user's own inside the course's folder, which must survive both the next
    // rewrite and the removal of the course.
    log.write(u"Wiederholung/eigene.txt"_s, "meins");
    ASSERT_EQ(updateRepeatCourse(log.path(), lock, {answer(rosa, 3), answer(rosa, 3)}),
              std::nullopt);
    DeclensionSets repeated;
    ASSERT_FALSE(loadIndexFile(log.filePath(u"Wiederholung.ind"_s), repeated).failure);
    ASSERT_EQ(repeated.size(), 1u);
    EXPECT_EQ(repeated[0].words.at(0).nominative, u"nauta"_s);

    // The last word leaves, so the index and the course's own files go. Listing hidden files too
    // would also reveal a temporary file left behind.
    ASSERT_EQ(updateRepeatCourse(log.path(), lock, {answer(nauta, 3), answer(nauta, 3)}),
              std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(log.filePath(u"Wiederholung.ind"_s)));
    EXPECT_EQ(QDir(log.filePath(u"Wiederholung"_s)).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"eigene.txt"_s});

    log.write(u"Wiederholung/eigene.txt"_s, QByteArray());
    QFile::remove(log.filePath(u"Wiederholung/eigene.txt"_s));
    // With the user's file gone, a course that is written and then emptied must take its folder
    // with it.
    ASSERT_EQ(updateRepeatCourse(log.path(), lock, {answer(rosa, 1)}), std::nullopt);
    ASSERT_EQ(updateRepeatCourse(log.path(), lock, {answer(rosa, 3), answer(rosa, 3)}),
              std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(log.filePath(u"Wiederholung"_s)));
}

// Each row writes a course, disturbs it through `before`, and then tries an update. The update
// must fail, name `file` with its full path, and leave the other files unchanged too, not just the
// disturbed one.
TEST(RepeatCourse, NeverOverwritesAFileItDidNotWrite)
{
    const struct {
        const char *name;
        std::function<void(const TempFolder &)> before; // after a first course was written
        QString file;
    } cases[] = {
        {"a course of the same name",
         [](const TempFolder &log) { QFile::remove(log.filePath(u"Wiederholung/Stand.txt"_s)); },
         u"Wiederholung.ind"_s},
        {"an edited word file",
         [](const TempFolder &log) {
             // Only the gender differs from what was written, f having become m: the smallest edit
             // must be enough to stop the update.
             log.write(u"Wiederholung/Woerter-001.txt"_s, "rosa,ros,m\r\n");
         },
         u"Wiederholung/Woerter-001.txt"_s},
        {"an edited state",
         [](const TempFolder &log) { log.write(u"Wiederholung/Stand.txt"_s, "x"); },
         u"Wiederholung/Stand.txt"_s},
        {"a link in the place of the folder",
         [](const TempFolder &log) {
             // The real folder has to go first, because a link cannot be made under a name that is
             // taken. `QFile::link` takes the target first and the new link's name second.
             QDir(log.filePath(u"Wiederholung"_s)).removeRecursively();
             QDir().mkdir(log.filePath(u"anderswo"_s));
             QFile::link(log.filePath(u"anderswo"_s), log.filePath(u"Wiederholung"_s));
         },
         u"Wiederholung"_s},
        {"a folder in the place of a set file",
         [](const TempFolder &log) {
             QFile::remove(log.filePath(u"Wiederholung/Endungen-001.txt"_s));
             QDir().mkdir(log.filePath(u"Wiederholung/Endungen-001.txt"_s));
         },
         u"Wiederholung/Endungen-001.txt"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder log;
        const QString lock = log.filePath(u".Wiederholung.lock"_s);
        ASSERT_EQ(updateRepeatCourse(log.path(), lock, {answer(rosa, 0)}), std::nullopt);
        c.before(log);
        // Contents are kept as hex so that any bytes can be compared as text. "-" stands for a
        // missing file or a folder in its place; it cannot be mistaken for contents, and an empty
        // file gives an empty text instead.
        const auto snapshot = [&log] {
            QStringList files;
            for (const QString &name :
                 {u"Wiederholung.ind"_s, u"Wiederholung/Stand.txt"_s,
                  u"Wiederholung/Woerter-001.txt"_s, u"Wiederholung/Endungen-001.txt"_s})
                files << (QFileInfo(log.filePath(name)).isFile()
                              ? QString::fromLatin1(log.read(name).toHex())
                              : u"-"_s);
            return files;
        };
        const QStringList before = snapshot();
        // A new word, so that the update has something to write; an update without changes could
        // leave the files alone for the wrong reason.
        const std::optional<QString> failure =
            updateRepeatCourse(log.path(), lock, {answer(nauta, 0)});
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->contains(log.filePath(c.file))) << failure->toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST(RepeatCourse, AFolderThatCannotBeMadeIsNamed)
{
    // A regular file already has the name the course's folder needs. It must keep its contents,
    // and no index may appear that would point into a folder that does not exist.
    TempFolder log;
    log.write(u"Wiederholung"_s, "eine Datei");
    EXPECT_EQ(
        updateRepeatCourse(log.path(), log.filePath(u".Wiederholung.lock"_s), {answer(rosa, 0)}),
        u"Die Wiederholung (Wiederholung.ind) konnte nicht vollständig geschrieben werden: "
        u"Datei „%1“: der Ordner lässt sich nicht anlegen."_s.arg(log.filePath(u"Wiederholung"_s)));
    EXPECT_EQ(log.read(u"Wiederholung"_s), "eine Datei");
    EXPECT_FALSE(QFileInfo::exists(log.filePath(u"Wiederholung.ind"_s)));
}

// Under a file-size limit (ulimit -f) smaller than a file of the course, the update fails with a
// box; the trainer is not ended by SIGXFSZ.
TEST(RepeatCourse, AFileSizeLimitGivesABoxNotTheEnd)
{
    TempFolder log;
    std::vector<AnswerRecord> answers;
    // 255 words still go into one word file, with lines like "w0,s0,n": 10 lines of 9 bytes, 90 of
    // 11 and 155 of 13 make 3095 bytes, well over the limit of 2048 set below.
    for (int i = 0; i < 255; ++i)
        answers.push_back(answer(
            {u"w"_s + QString::number(i), u"s"_s + QString::number(i), GenderCode::Neuter}, 1));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, including the test's own output. The result is
    // therefore only stored here and the limit lifted again before the first assertion, which
    // might otherwise leave the test with the limit still on.
    const std::optional<QString> failure =
        updateRepeatCourse(log.path(), log.filePath(u".Wiederholung.lock"_s), answers);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith(u"Die Wiederholung (Wiederholung.ind) konnte nicht vollständig "
                                    u"geschrieben werden: Datei „%1"_s.arg(log.path())))
        << failure->toStdString();
}

TEST(RepeatCourse, AFileLeftFromAnInterruptedUpdateIsStillItsOwn)
{
    TempFolder log;
    const QString lock = log.filePath(u".Wiederholung.lock"_s);
    ASSERT_EQ(updateRepeatCourse(log.path(), lock, {answer(rosa, 0)}), std::nullopt);
    // The list with rosa alone; the next update adds nauta and replaces it.
    const QByteArray firstList = log.read(u"Wiederholung/Woerter-001.txt"_s);
    ASSERT_EQ(updateRepeatCourse(log.path(), lock, {answer(nauta, 0)}), std::nullopt);
    // The state was renamed into place, the word file not: it still holds the former list.
    log.write(u"Wiederholung/Woerter-001.txt"_s, firstList);
    // The word file now differs from the latest list but equals one the course wrote before, so it
    // is accepted, unlike the edited file in the test above. One perfect answer is not enough for
    // rosa to leave, so both words must be there: the list comes from the state, not from the
    // outdated word file.
    ASSERT_EQ(updateRepeatCourse(log.path(), lock, {answer(rosa, 3)}), std::nullopt);
    DeclensionSets repeated;
    ASSERT_FALSE(loadIndexFile(log.filePath(u"Wiederholung.ind"_s), repeated).failure);
    ASSERT_EQ(repeated.at(0).wordCount(), 2);
}

// Two trainers closing at once in one folder: each update reads the other's result, none is lost.
TEST(RepeatCourse, TwoTrainersEndingAtOnceBothCount)
{
    TempFolder log;
    // The prefix carries thread and run, as in "a0-17" or "b4-3", so no word occurs twice. An
    // update overwritten by the other thread would therefore show as 40 words missing from the
    // total.
    const auto wordsOf = [](const QString &prefix) {
        std::vector<AnswerRecord> answers;
        for (int i = 0; i < 40; ++i)
            answers.push_back(answer({prefix + QString::number(i), prefix, GenderCode::Neuter}, 0));
        return answers;
    };
    const QString lock = log.filePath(u".Wiederholung.lock"_s);
    // Each thread touches only its own element, and the test reads them after both joins, so no
    // further locking is needed. After a failure a thread makes no more updates, which keeps the
    // first message from being overwritten.
    std::vector<std::optional<QString>> failures(2);
    std::thread first([&] {
        for (int run = 0; run < 5; ++run)
            if (!failures[0])
                failures[0] = updateRepeatCourse(log.path(), lock, wordsOf(u"a%1-"_s.arg(run)));
    });
    std::thread second([&] {
        for (int run = 0; run < 5; ++run)
            if (!failures[1])
                failures[1] = updateRepeatCourse(log.path(), lock, wordsOf(u"b%1-"_s.arg(run)));
    });
    first.join();
    second.join();
    EXPECT_EQ(failures[0], std::nullopt);
    EXPECT_EQ(failures[1], std::nullopt);
    DeclensionSets repeated;
    const LoadResult result = loadIndexFile(log.filePath(u"Wiederholung.ind"_s), repeated);
    ASSERT_FALSE(result.failure.has_value());
    // 2 threads with 5 runs of 40 words each. That is more than one word file holds, so the total
    // is also summed over several sets.
    EXPECT_EQ(result.wordTotal, 400);
    EXPECT_FALSE(QFileInfo::exists(lock));
}

// A trainer stalled while it holds the lock (stopped, or on a hung network folder) is waited for
// a few seconds only: the closing trainer then writes its course all the same.
TEST(RepeatCourse, ALockHeldTooLongIsNotWaitedForForever)
{
    TempFolder log;
    const QString lockPath = log.filePath(u".Wiederholung.lock"_s);
    // A second `QLockFile` on the same path is refused even within one process, so this object can
    // play the other trainer. Its process is alive, so the lock does not count as left over from a
    // crash.
    QLockFile stalled(lockPath);
    ASSERT_TRUE(stalled.lock());
    EXPECT_EQ(updateRepeatCourse(log.path(), lockPath, {answer(rosa, 0)}), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(log.filePath(u"Wiederholung.ind"_s)));
    EXPECT_TRUE(QFileInfo::exists(lockPath)) << "the other trainer's lock is left alone";
}

// While another trainer holds the lock, the wait is the window's: a note that names the course
// and the holder; ended there, the course is written all the same.
TEST(RepeatCourse, TheWaitForALockGoesThroughTheWindowsNote)
{
    TempFolder log;
    const QString lockPath = log.filePath(u".Wiederholung.lock"_s);
    QLockFile other(lockPath);
    ASSERT_TRUE(other.lock());
    QStringList notes;
    // Stands in for the window: it records the note and returns false, which ends the wait at
    // once. This keeps the test from sitting through the full waiting time.
    const ScoreLogWait endAtOnce = [&notes](const QString &note, std::chrono::milliseconds) {
        notes << note;
        return false;
    };
    EXPECT_EQ(updateRepeatCourse(log.path(), lockPath, {answer(rosa, 0)}, endAtOnce), std::nullopt);
    // The lock was taken by this very process, so its own number and name are what the note must
    // give for the holder.
    const QString holder =
        u"ein anderes Programm (Prozess %1, „%2“)"_s.arg(QCoreApplication::applicationPid())
            .arg(QCoreApplication::applicationName());
    // Comparing the whole list also checks that the note was shown exactly once. Path and holder
    // go into one `arg` call, which fills both places in a single pass, so a percent sign in the
    // path cannot be taken for a place marker.
    EXPECT_EQ(notes, QStringList{u"Die Wörter zum Wiederholen warten darauf, in die Datei „%1“ "
                                 u"geschrieben zu werden: %2 hält sie gesperrt. Der Trainer "
                                 u"wartet höchstens 3 Sekunden; Esc bricht das Warten ab."_s.arg(
                                     log.filePath(u"Wiederholung.ind"_s), holder)});
    EXPECT_TRUE(QFileInfo::exists(log.filePath(u"Wiederholung.ind"_s)));
}

TEST(RepeatState, ReadsBackWhatItWrites)
{
    RepeatState state;
    // The texts hold what could break a line-based format with tabs between its fields: a tab, a
    // line end, quotes, an equals sign and a single backslash. The empty ending set next must come
    // back as an empty item and not move the others up.
    state.words.push_back(
        {u"a, \"b\"\t"_s, aEndings, {u"=x\r\n"_s, u"\\"_s, GenderCode::Common}, 1});
    state.words.back().endings[0] = QString();
    state.files.push_back({u"Wiederholung.ind"_s, "00ff", QByteArray()});
    const std::optional<RepeatState> back = parseRepeatState(repeatStateText(state));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->words.size(), 1u);
    EXPECT_EQ(back->words[0].setName, state.words[0].setName);
    EXPECT_EQ(back->words[0].endings, state.words[0].endings);
    EXPECT_EQ(back->words[0].word.nominative, state.words[0].word.nominative);
    EXPECT_EQ(back->words[0].word.stem, u"\\"_s);
    EXPECT_EQ(back->words[0].word.gender, GenderCode::Common);
    EXPECT_EQ(back->words[0].perfectSince, 1);
    ASSERT_EQ(back->files.size(), 1u);
    EXPECT_EQ(back->files[0].writtenHash, "00ff");
    // Cut short or edited: not a state the trainer wrote.
    const QByteArray text = repeatStateText(state);
    // One byte less is already too short, so a state file cut off at its very end is noticed as
    // well.
    EXPECT_FALSE(parseRepeatState(text.left(text.size() - 1)).has_value());
    // Turns the stored count of 1 into 7. If the text no longer held "Wort", a tab and 1, nothing
    // would be replaced and the state would parse, so this line also depends on how a word is
    // written down.
    EXPECT_FALSE(parseRepeatState(QByteArray(text).replace("Wort\t1", "Wort\t7")).has_value());
    EXPECT_FALSE(parseRepeatState(QByteArray()).has_value());
}

} // namespace
