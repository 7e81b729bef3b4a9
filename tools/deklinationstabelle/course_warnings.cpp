// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_warnings.h"

#include "tools/shared/course_text.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Turns the loaded sets and the load's diagnostics into German warnings about content that loads
// but looks unintended. courseWarnings first notes the files in the order they were read, then the
// checks add their findings to one shared WarningList in whatever order they come upon them. Only
// at the end does inReadingOrder sort them, mark or drop those that follow from a known cause, and
// remove repeats.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// `file` must be spelled as in noteFile and in the keys of FileCauses, since both the sorting and
// the search for a cause go by it.
struct Warning {
    QString file;
    int line = 0;
    QString text;
};

class WarningList {
public:
    void add(const QString &file, int line, const QString &text)
    {
        m_warnings.push_back({file, line, text});
    }

    // Files in the order the load reads them; a file read twice keeps its first place.
    void noteFile(const QString &file)
    {
        // The size before the insertion is the file's place: 0, 1, 2 and so on. Without the test a
        // shared file would move to a later place.
        if (!m_fileOrder.contains(file))
            m_fileOrder.insert(file, static_cast<int>(m_fileOrder.size()));
    }

    QStringList inReadingOrder(const FileCauses &causes)
    {
        // Stable, so that warnings on the same line keep the order in which the checks added them.
        std::stable_sort(m_warnings.begin(), m_warnings.end(),
                         [this](const Warning &a, const Warning &b) {
                             // A file that was never noted gets a place after all noted ones.
                             const int fileA = m_fileOrder.value(a.file, m_fileOrder.size());
                             const int fileB = m_fileOrder.value(b.file, m_fileOrder.size());
                             return fileA != fileB ? fileA < fileB : a.line < b.line;
                         });
        QStringList texts;
        QSet<QString> seen; // sets that share files would say the same twice
        for (const Warning &warning : m_warnings) {
            QString consequence;
            if (const auto cause = causes.constFind(warning.file);
                cause != causes.cend() && warning.line >= cause->line) {
                if (cause->line == 0 || !cause->named)
                    continue;
                consequence = u"Folge von Zeile "_s + QString::number(cause->line) + u": "_s;
            }
            const QString text = u"Warnung: "_s + consequence + warning.text + u" (Datei "_s +
                                 warning.file + u", Zeile "_s + QString::number(warning.line) +
                                 u')';
            // Compared as the finished text with file and line, so the same finding on another
            // line is kept.
            if (!seen.contains(text)) {
                seen.insert(text);
                texts.append(text);
            }
        }
        return texts;
    }

private:
    std::vector<Warning> m_warnings;
    QHash<QString, int> m_fileOrder;
};

// The facts only the readers saw: raw gender tokens and text after the tenth ending.
void checkReadFacts(const LoadDiagnostics::SetSource &source, WarningList &warnings)
{
    if (const std::optional<Item> &after = source.itemAfterEndings)
        warnings.add(source.entry.endingsPath, after->line,
                     u"Text nach der zehnten Endung wird nie gelesen: "_s + quoted(after->text));
    static const QStringList knownTokens{u"m"_s, u"f"_s, u"m/f"_s, u"n"_s};
    for (const LoadDiagnostics::WordSource &word : source.words) {
        // An empty token gets its own wording. Others are compared exactly, so a capital "M" is
        // reported too.
        if (word.genderToken.isEmpty())
            warnings.add(source.entry.wordsPath, word.line,
                         u"Geschlecht fehlt; der Trainer liest es als m"_s);
        else if (!knownTokens.contains(word.genderToken))
            warnings.add(source.entry.wordsPath, word.line,
                         u"Geschlecht "_s + quoted(word.genderToken) +
                             u" ist weder m, f, m/f noch n; der Trainer liest es als m"_s);
    }
}

void checkWords(const QString &indexName, const DeclensionSet &set,
                const LoadDiagnostics::SetSource &source, WarningList &warnings)
{
    const QString &file = source.entry.wordsPath;
    // Reported at the set's line in the index file, because a word file without words has no line
    // to point to.
    if (set.words.empty()) {
        warnings.add(indexName, source.entry.line,
                     u"Satz "_s + quoted(set.name) + u" wird nie abgefragt: die Wortdatei "_s +
                         file + u" enthält keine Vokabeln"_s);
        return;
    }
    // Lives for one call, so the same nominative in two different sets is no duplicate.
    QHash<QString, int> firstLine;
    for (std::size_t i = 0; i < set.words.size(); ++i) {
        const WordEntry word = set.words[i];
        // Words and their sources are paired by index; at() throws if the diagnostics hold fewer
        // words than the set.
        const int line = source.words.at(i).line;
        if (word.nominative.isEmpty() && word.stem.isEmpty())
            warnings.add(file, line, u"Nominativ und Stamm leer"_s);
        else if (word.nominative.isEmpty())
            warnings.add(file, line, u"Nominativ leer, Stamm "_s + quoted(word.stem));
        else if (word.stem.isEmpty())
            warnings.add(file, line, u"Stamm leer bei "_s + quoted(word.nominative));
        // Otherwise a second empty nominative would also be reported as a duplicate.
        if (word.nominative.isEmpty())
            continue;
        if (const auto first = firstLine.constFind(word.nominative); first != firstLine.cend())
            warnings.add(file, line,
                         u"Nominativ "_s + quoted(word.nominative) + u" doppelt im Satz "_s +
                             quoted(set.name) + u", zuerst in Zeile "_s +
                             QString::number(first.value()));
        else
            firstLine.insert(word.nominative, line);
    }
}

} // namespace

QStringList courseWarnings(const QString &indexName, const DeclensionSets &sets,
                           const LoadDiagnostics &diagnostics, const FileCauses &causes)
{
    WarningList warnings;
    warnings.noteFile(indexName);
    std::vector<const LoadDiagnostics::SetSource *> sources;
    for (const LoadDiagnostics::SetSource &source : diagnostics.sets)
        sources.push_back(&source);
    // Added last, because the load reached this set after the finished ones.
    if (diagnostics.current.entry.line > 0)
        sources.push_back(&diagnostics.current); // the set a failure struck in
    for (const LoadDiagnostics::SetSource *source : sources) {
        warnings.noteFile(source->entry.endingsPath);
        warnings.noteFile(source->entry.wordsPath);
        checkReadFacts(*source, warnings);
    }
    // Set and source belong together by index, so the loop ends with the shorter list.
    for (std::size_t i = 0; i < sets.size() && i < diagnostics.sets.size(); ++i)
        checkWords(indexName, sets[i], diagnostics.sets[i], warnings);

    for (const LoadDiagnostics::QuotedItem &item : diagnostics.quotedItems) {
        // The test for empty must come first, as front() and back() need at least one character.
        if (!item.text.isEmpty() && (isBlank(item.text.front()) || isBlank(item.text.back())))
            warnings.add(item.file, item.line,
                         u"Eintrag in Anführungszeichen mit Leerzeichen am Anfang oder Ende: "_s +
                             quoted(item.text));
    }
    return warnings.inReadingOrder(causes);
}

} // namespace beugung
