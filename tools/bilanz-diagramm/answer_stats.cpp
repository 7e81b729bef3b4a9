// SPDX-License-Identifier: GPL-3.0-or-later
#include "answer_stats.h"

#include "run_summary.h"
#include "scorelog/answer_log.h"
#include "tools/shared/terminal_text.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Counts the lines of answer logs and turns the counts into a German text. addLine compares the
// given answer with the expected one and raises the figures in total, per case, per set and per
// word; lines it cannot use go to noteUnreadable. answerSummary runs after all lines are in and
// only reads. Both sides share two key formats, which must change together: set name, tab,
// nominative for a word, and case digit, typed form and perhaps a tab and the ticked gender for a
// wrong answer.
constexpr int wordsShown = 10;
constexpr int givenShown = 3;
constexpr int unreadableNamed = 5;

// The fields of a line, as views into it; false when it has not exactly the columns of the log.
bool splitFields(QByteArrayView line, std::array<QByteArrayView, answerLogColumns> &fields)
{
    qsizetype start = 0;
    for (int i = 0; i < answerLogColumns - 1; ++i) {
        const qsizetype tab = line.indexOf('\t', start);
        if (tab < 0)
            return false;
        fields[static_cast<std::size_t>(i)] = line.sliced(start, tab - start);
        start = tab + 1;
    }
    fields.back() = line.sliced(start);
    // The last field took the whole rest of the line, so a tab left in it means too many columns.
    return !fields.back().contains('\t');
}

// Compares bytes exactly, with names encoded once on the first call. The result is an index into
// answerCaseNames() and perCase, so "Dativ Singular" gives 2; an unknown name gives -1.
int caseIndexOf(QByteArrayView name)
{
    static const std::array<QByteArray, 10> names = [] {
        std::array<QByteArray, 10> utf8;
        for (std::size_t i = 0; i < utf8.size(); ++i)
            utf8[i] = answerCaseNames()[i].toUtf8();
        return utf8;
    }();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return -1;
}

QString fieldText(QByteArrayView field)
{
    return answerLogFieldText(QString::fromUtf8(field));
}

QString countLine(const QString &label, const AnswerCount &count, qsizetype width)
{
    // The noun padded to the plural's width, so the columns after it stay in line.
    const QString answers = countNoun(count.answers, u"Antwort"_s, u"Antworten"_s);
    // One pass of arg(): a "%1" in a set's name stays text.
    return u"  %1 %2 %3  %4 falsch  %5\n"_s.arg(
        label.leftJustified(width), QString::number(count.answers).rightJustified(8),
        answers.leftJustified(u"Antworten"_s.size()),
        QString::number(count.wrong).rightJustified(8),
        percentText(
            ratePercent(static_cast<double>(count.wrong), static_cast<double>(count.answers)))
            .rightJustified(7));
}

QString quote(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

} // namespace

// The position of a name is its meaning elsewhere: it indexes perCase and is the single digit at
// the front of the keys in MissedWord::given. Reordering the names changes all of these, and more
// than ten would not fit one digit.
const std::array<QString, 10> &answerCaseNames()
{
    static const std::array<QString, 10> names = {u"Nominativ Singular"_s, u"Genitiv Singular"_s,
                                                  u"Dativ Singular"_s,     u"Akkusativ Singular"_s,
                                                  u"Ablativ Singular"_s,   u"Nominativ Plural"_s,
                                                  u"Genitiv Plural"_s,     u"Dativ Plural"_s,
                                                  u"Akkusativ Plural"_s,   u"Ablativ Plural"_s};
    return names;
}

void AnswerStats::addLine(const QString &logName, qint64 lineNumber, QByteArrayView line)
{
    // Lines are cut at '\n' alone, so a log with Windows line ends leaves a '\r' that would
    // otherwise count as part of the last field.
    if (line.endsWith('\r'))
        line.chop(1);
    // A byte order mark can stand only at the start of a file. Left in place, it would keep the
    // heading from being recognised below.
    if (lineNumber == 1 && line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    if (line.isEmpty() || line.startsWith("Datum\tUhrzeit\t"))
        return; // the heading, also of a log appended to another
    std::array<QByteArrayView, answerLogColumns> fields;
    // fields[5] is read only if the split succeeded. No figure is raised before this check, so an
    // unreadable line counts nowhere but in `unreadable`.
    const int caseIndex = splitFields(line, fields) ? caseIndexOf(fields[5]) : -1;
    if (caseIndex < 0) {
        noteUnreadable(logName, lineNumber);
        return;
    }
    const QByteArrayView setName = fields[3];
    const QByteArrayView nominative = fields[4];
    // Fields 6 and 7 hold the expected form and gender, 8 and 9 the given ones. They are compared
    // byte by byte, so a difference in capitals is an error too; a wrong form and a wrong gender
    // together make one wrong answer.
    const bool formRight = fields[8] == fields[6];
    const bool genderRight = fields[9] == fields[7];
    const bool wrong = !formRight || !genderRight;

    ++total.answers;
    AnswerCount &byCase = perCase[static_cast<std::size_t>(caseIndex)];
    ++byCase.answers;
    AnswerCount &bySet = perSet[setName.toByteArray()];
    ++bySet.answers;
    // Fields cannot contain a tab, having been split at tabs, so two different pairs of set and
    // nominative never share a key.
    QByteArray wordKey;
    wordKey.reserve(setName.size() + nominative.size() + 1);
    wordKey.append(setName).append('\t').append(nominative);
    ++wordAnswers[wordKey];
    if (!wrong)
        return;
    ++total.wrong;
    ++byCase.wrong;
    ++bySet.wrong;
    MissedWord &word = words[wordKey];
    // Zero means that words[] has just created the entry. The test must therefore come before the
    // count is raised.
    if (word.count.wrong == 0) {
        word.setName = setName.toByteArray();
        word.nominative = nominative.toByteArray();
    }
    ++word.count.wrong;
    // The case, the form typed and, when it was wrong, the gender ticked.
    QByteArray given(1, static_cast<char>('0' + caseIndex));
    given.append(fields[8]);
    // With case index 2 and "rosas" typed, the key is "2rosas"; a wrong gender "m" adds a tab and
    // "m". A right gender is left out, so the tab itself says that the gender was wrong, even if
    // nothing follows it.
    if (!genderRight)
        given.append('\t').append(fields[9]);
    ++word.given[given];
}

void AnswerStats::noteUnreadable(const QString &logName, qint64 lineNumber)
{
    // Every such line is counted, but only the first few are named, so a damaged log cannot flood
    // the summary.
    ++unreadable;
    if (unreadableLines.size() < unreadableNamed)
        unreadableLines << u"%1, Zeile %2"_s.arg(logName, QString::number(lineNumber));
}

QString answerSummary(const QStringList &logNames, const AnswerStats &stats)
{
    QString text =
        logNames.size() == 1 ? logNames.front() + u": "_s : u"%1 Dateien: "_s.arg(logNames.size());
    text += u"%1, davon %2 falsch (%3)\n"_s.arg(answersText(stats.total.answers))
                .arg(stats.total.wrong)
                .arg(percentText(ratePercent(static_cast<double>(stats.total.wrong),
                                             static_cast<double>(stats.total.answers))));
    if (logNames.size() > 1)
        for (const QString &name : logNames)
            text += u"  "_s + name + u'\n';

    text += u"\nFehlerquote je Kasus:\n"_s;
    for (std::size_t i = 0; i < stats.perCase.size(); ++i)
        text += countLine(answerCaseNames()[i], stats.perCase[i], 20);

    text += u"\nFehlerquote je Satz:\n"_s;
    struct Set {
        QString name;
        AnswerCount count;
    };
    std::vector<Set> sets;
    qsizetype width = 20;
    for (auto it = stats.perSet.cbegin(); it != stats.perSet.cend(); ++it) {
        // Escaped before it is padded, so the columns stay in line.
        sets.push_back({escapedForTerminal(fieldText(it.key())), it.value()});
        // The column grows with the longest name, but to 50 characters at most. Padding never
        // cuts, so a name of 70 is shown whole and shifts only its own line.
        width = std::max(width, std::min<qsizetype>(sets.back().name.size(), 50));
    }
    // "Satz 2" before "Satz 10", as a teacher reads them.
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setNumericMode(true);
    std::sort(sets.begin(), sets.end(),
              [&](const Set &a, const Set &b) { return collator.compare(a.name, b.name) < 0; });
    if (sets.empty())
        text += u"  (keine)\n"_s;
    for (const Set &set : sets)
        text += countLine(set.name.isEmpty() ? u"(ohne Namen)"_s : set.name, set.count, width);

    text += u"\nAm häufigsten verfehlt:\n"_s;
    std::vector<const MissedWord *> missed;
    // The pointers stay valid because `stats` is not changed while they are in use.
    for (const MissedWord &word : stats.words)
        missed.push_back(&word);
    const auto keyOf = [](const MissedWord *w) -> QByteArray {
        return w->setName + '\t' + w->nominative;
    };
    // Most errors first. Ties are settled by the key, as the order of a QHash may differ from run
    // to run.
    std::sort(missed.begin(), missed.end(), [&](const MissedWord *a, const MissedWord *b) {
        if (a->count.wrong != b->count.wrong)
            return a->count.wrong > b->count.wrong;
        return keyOf(a) < keyOf(b);
    });
    if (missed.empty())
        text += u"  (keine)\n"_s;
    for (std::size_t i = 0; i < missed.size() && i < wordsShown; ++i) {
        const MissedWord &word = *missed[i];
        // Taken from wordAnswers, which counts the right answers to the word as well.
        const qint64 answers = stats.wordAnswers.value(keyOf(&word));
        text += u"  %1 (%2): %3 von %4 falsch; gegeben: "_s.arg(
            quote(fieldText(word.nominative)), fieldText(word.setName),
            QString::number(word.count.wrong), QString::number(answers));
        std::vector<std::pair<QByteArray, qint64>> given;
        for (auto it = word.given.cbegin(); it != word.given.cend(); ++it)
            given.emplace_back(it.key(), it.value());
        std::sort(given.begin(), given.end(), [](const auto &a, const auto &b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        QStringList shown;
        for (std::size_t g = 0; g < given.size() && g < givenShown; ++g) {
            const QByteArrayView key(given[g].first);
            const qsizetype tab = key.indexOf('\t');
            // Skips the case digit and stops at the tab, if any: in "2rosas", tab, "m" the tab is
            // at 6, which leaves five bytes from position 1, "rosas". A key is never empty, since
            // addLine begins it with the digit.
            const QByteArrayView typed = key.sliced(1, (tab < 0 ? key.size() : tab) - 1);
            QString detail = answerCaseNames()[static_cast<std::size_t>(key.front() - '0')];
            // A tab with nothing after it is an answer without any gender ticked.
            if (tab >= 0) {
                const QString ticked = fieldText(key.sliced(tab + 1));
                detail += u", "_s + (ticked.isEmpty() ? u"kein Geschlecht"_s : ticked);
            }
            shown << u"%1 (%2) %3×"_s.arg(quote(fieldText(typed)), detail,
                                          QString::number(given[g].second));
        }
        if (given.size() > givenShown)
            shown << u"…"_s;
        text += shown.join(u", "_s) + u'\n';
    }

    text += u"\nNicht lesbare Zeilen: %1"_s.arg(stats.unreadable);
    // With seven unreadable lines this names five and ends in "; …".
    if (!stats.unreadableLines.isEmpty())
        text += u" (%1%2)"_s.arg(stats.unreadableLines.join(u"; "_s),
                                 stats.unreadable > stats.unreadableLines.size() ? u"; …"_s
                                                                                 : QString());
    return text + u'\n';
}

} // namespace beugung
