// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/answer_log.h"

#include "data/expected_form.h"

#include "scorelog/append_failure_text.h"
#include "scorelog/repeat_course.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Collects a run's answers in memory and appends them to a tab-separated UTF-8 file when the run
// ends. record() stamps each answer with the time; writeRun() turns them into lines, appends these
// in one call, then passes the same answers on to the repeat course. answerLogField() escapes
// whatever would break a line or column, and answerLogFieldText() reverses it, so the two must
// change together.
QString hexEscape(char16_t c)
{
    return c < 0x100 ? u"\\x"_s + QString::number(c, 16).rightJustified(2, u'0')
                     : u"\\u"_s + QString::number(c, 16).rightJustified(4, u'0');
}

} // namespace

QString answerLogField(QStringView text)
{
    QString field;
    field.reserve(text.size() + 1);
    // A spreadsheet would take a field starting with =, +, - or @ for a formula. A leading
    // apostrophe gets a second one, so that the reader can drop exactly one and still return the
    // original text.
    if (!text.isEmpty() && u"=+-@'"_s.contains(text.front()))
        field += u'\'';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        // Doubled so that a typed backslash followed by t stays distinct from an escaped tab.
        case u'\\':
            field += u"\\\\"_s;
            break;
        case u'\t':
            field += u"\\t"_s;
            break;
        case u'\r':
            field += u"\\r"_s;
            break;
        case u'\n':
            field += u"\\n"_s;
            break;
        default:
            // U+FEFF too: a field that starts with it would lose it to a reader taking it for a
            // byte-order mark.
            if (u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029 || u == 0xfeff)
                field += hexEscape(u);
            else
                field += c;
        }
    }
    return field;
}

QString answerLogFieldText(QStringView field)
{
    if (field.startsWith(u'\''))
        field = field.mid(1);
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // A lone backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == field.size()) {
            text += c;
            continue;
        }
        const QChar next = field[++i];
        if (next == u't') {
            text += u'\t';
        } else if (next == u'r') {
            text += u'\r';
        } else if (next == u'n') {
            text += u'\n';
        } else if ((next == u'x' || next == u'u') && i + (next == u'x' ? 2 : 4) < field.size()) {
            // i stands on the letter, so i + digits is the index of the last digit: in \x1f, 4
            // characters long, i is 1 and 1 + 2 = 3 still fits. A field cut short falls through to
            // the last branch.
            const qsizetype digits = next == u'x' ? 2 : 4;
            bool ok = false;
            const uint code = field.mid(i + 1, digits).toUInt(&ok, 16);
            if (ok) {
                text += QChar(static_cast<char16_t>(code));
                i += digits;
            } else {
                text += u'\\';
                text += next;
            }
        } else {
            text += next; // "\\", or a backslash the trainer never writes
        }
    }
    return text;
}

QByteArray answerLogHeading()
{
    // The byte-order mark tells Excel and Notepad that this is UTF-8.
    return QByteArrayLiteral("\xEF\xBB\xBF") +
           u"Datum\tUhrzeit\tKurs\tSatz\tNominativ\tKasus\tRichtige Form\tRichtiges Geschlecht\t"
           u"Eingabe\tAngekreuzt\tTipp\tPunkte\r\n"_s.toUtf8();
}

QByteArray answerLogLine(const AnswerRecord &record)
{
    const QString fields[] = {
        record.when.date,
        record.when.time,
        record.course,
        record.setName,
        record.word.nominative,
        record.caseName,
        record.rightForm,
        genderTokenText(record.word.gender),
        record.typedForm,
        tickedGenders(record.masculine, record.feminine, record.neuter),
        record.hintUsed ? u"ja"_s : u"nein"_s,
    };
    // The extra column is the points, which end the line without a tab. The order of the fields
    // must match answerLogHeading(); this checks their number alone.
    static_assert(std::size(fields) + 1 == answerLogColumns);
    QString line;
    for (const QString &field : fields)
        line += answerLogField(field) + u'\t';
    line += QString::number(record.points) + u"\r\n"_s;
    return line.toUtf8();
}

AnswerLog::AnswerLog(QString folder, const ScoreClock &clock, FileSystemCalls calls)
    : m_folder(std::move(folder)), m_clock(clock), m_calls(std::move(calls))
{
}

QString AnswerLog::path() const
{
    return m_folder + u'/' + answerLogFileName;
}

void AnswerLog::record(AnswerRecord answer)
{
    // The time is that of the check, not of the later write, and replaces any the caller has set.
    answer.when = m_clock.now();
    m_answers.push_back(std::move(answer));
}

std::optional<QString> AnswerLog::writeRun(const ScoreLogWait &whileLocked)
{
    // A run without answers touches neither the log nor the repeat course.
    if (m_answers.empty())
        return std::nullopt;
    QByteArray lines;
    for (const AnswerRecord &answer : m_answers)
        lines += answerLogLine(answer);
    const QString subject = u"Die Antworten dieses Laufs"_s;
    // A copy, because the callback set below refers to locals of this call and must not stay
    // behind in m_calls.
    FileSystemCalls calls = m_calls;
    if (whileLocked) {
        const std::chrono::milliseconds bound = calls.lockWait.bound;
        calls.lockWait.whileWaiting = [this, bound, &subject,
                                       &whileLocked](const LockHolder &holder,
                                                     std::chrono::milliseconds pause) {
            return whileLocked(lockWaitText(path(), holder, bound, subject), pause);
        };
    }
    // On failure the answers stay in memory and the repeat course is left as it was.
    if (const std::optional<AppendFailure> failure =
            appendDurably(QFile::encodeName(path()), answerLogHeading(), lines, calls))
        return appendFailureText(path(), *failure, subject);
    std::optional<QString> repeatFailure =
        updateRepeatCourse(m_folder, m_folder + u'/' + repeatLockFileName, m_answers, whileLocked);
    // Cleared even if the repeat course failed: the answers are in the log by now, and another
    // call would append them twice.
    m_answers.clear();
    return repeatFailure;
}

} // namespace beugung
