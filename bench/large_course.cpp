// SPDX-License-Identifier: GPL-3.0-or-later
#include "large_course.h"

#include "data/code_page_1252.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// One kind of declension: its endings and how a word's nominative and stem are made from a
// generated root.
struct Declension {
    const char *name;
    // Nominative, genitive, dative, accusative and ablative, singular before plural; the endings
    // file gets them in this order, one per line.
    std::array<const char *, 10> endings;
    // Suffix pairs (nominative, stem) appended to the root, and the gender tokens they take.
    std::array<std::array<const char *, 3>, 3> forms;
};

// Forms are drawn evenly, so a repeated row is a weight: two thirds of the a-Deklination words are
// "f", one third "m". Suffixes precede the case endings: root "domin" with {"tas", "tat", "f"}
// gives nominative "domintas" and stem "domintat", whose genitive is "domintatis".
const std::array<Declension, 7> declensions{{
    {"a-Deklination",
     {"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"},
     {{{"a", "", "f"}, {"a", "", "f"}, {"a", "", "m"}}}},
    {"o-Deklination (Maskulina auf -us)",
     {"us", "i", "o", "um", "o", "i", "orum", "is", "os", "is"},
     {{{"us", "", "m"}, {"us", "", "m"}, {"us", "", "f"}}}},
    {"o-Deklination (Neutra auf -um)",
     {"um", "i", "o", "um", "o", "a", "orum", "is", "a", "is"},
     {{{"um", "", "n"}, {"um", "", "n"}, {"um", "", "n"}}}},
    {"3. Deklination: konsonantische Stämme",
     {"", "is", "i", "em", "e", "es", "um", "ibus", "es", "ibus"},
     {{{"or", "or", "m"}, {"io", "ion", "f"}, {"tas", "tat", "f"}}}},
    {"3. Deklination (Neutra)",
     {"", "is", "i", "", "e", "a", "um", "ibus", "a", "ibus"},
     {{{"men", "min", "n"}, {"us", "er", "n"}, {"us", "or", "n"}}}},
    {"u-Deklination",
     {"us", "us", "ui", "um", "u", "us", "uum", "ibus", "us", "ibus"},
     {{{"us", "", "m"}, {"us", "", "m"}, {"us", "", "f"}}}},
    {"e-Deklination",
     {"es", "ei", "ei", "em", "e", "es", "erum", "ebus", "es", "ebus"},
     {{{"es", "", "f"}, {"es", "", "f"}, {"es", "", "m/f"}}}},
}};

constexpr std::array<const char *, 18> onsets{"b", "c", "d", "f", "g",  "l",  "m",  "n",  "p",
                                              "r", "s", "t", "v", "qu", "pr", "tr", "st", "cl"};
constexpr std::array<const char *, 6> vowels{"a", "e", "i", "o", "u", "ae"};
constexpr std::array<const char *, 11> finals{"l", "ll", "n", "r",  "t", "c",
                                              "d", "m",  "s", "nt", "rb"};

// A root of one to three syllables and a closing consonant: "puell", "domin", "serv"; 3 to 11
// letters, like the stems of a Latin word list.
std::string makeRoot(std::mt19937 &random)
{
    // The generator is captured by reference so that every pick advances the caller's sequence; a
    // copy would start each root from the same state.
    auto pick = [&random](const auto &list) { return list[random() % list.size()]; };
    // The remainder is taken before the cast because a raw draw can exceed int; a draw of 5 leaves
    // 2 and gives three syllables.
    const int syllables = 1 + static_cast<int>(random() % 3);
    std::string root;
    for (int s = 0; s < syllables; ++s)
        root += std::string(pick(onsets)) + pick(vowels);
    return root + pick(finals);
}

} // namespace

qint64 writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed write returns -1 and a partial one a smaller count, so one comparison catches both.
    // Empty input passes and leaves an empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return bytes.size();
}

// The index is written after all set files. An exception on the way leaves the files written so
// far in place.
LargeCourse writeLargeCourse(const QString &folder)
{
    LargeCourse course;
    const QDir root(folder);
    // Opening a file does not create its folder, so this must come before the first set file; a
    // folder that already exists counts as success.
    if (!root.mkpath(u"saetze"_s))
        throw std::runtime_error("cannot create the course folder");
    // One generator serves all sets, so an added or dropped draw changes every word after it.
    std::mt19937 random(20240611); // the same course every time

    QString index;
    for (int set = 1; set <= LargeCourse::setCount; ++set) {
        // Sets count from 1, the table from 0: set 8 gives 7 % 7 = 0 and starts over with the
        // a-Deklination.
        const Declension &declension = declensions[(set - 1) % declensions.size()];
        const QString number = u"%1"_s.arg(set, 3, 10, QChar(u'0'));
        const QString endingsName = u"saetze/Satz"_s + number + u"-Endungen.txt"_s;
        const QString wordsName = u"saetze/Satz"_s + number + u"-Woerter.txt"_s;

        QByteArray endings;
        // An empty ending still gets its line, which keeps the later cases in their places.
        for (const char *ending : declension.endings)
            endings += QByteArray(ending) + "\r\n";
        course.totalBytes += writeFile(root.filePath(endingsName), endings);

        QByteArray words;
        for (int w = 1; w <= LargeCourse::wordsPerSet; ++w) {
            const auto &form = declension.forms[random() % declension.forms.size()];
            std::string base = makeRoot(random);
            QString nominative = QString::fromStdString(base + form[0]);
            QString stem = QString::fromStdString(base + form[1]);
            // The position comes from the stem and is used in both words: "cadus, cader" has its
            // first e at 3 and becomes "cadës, cadër". Without an e, indexOf gives -1, raised to
            // 0, and the first letter is replaced.
            if (w == 100 && set % 2 == 0) { // a diaeresis, as in "poëta, poët"
                const qsizetype e = std::max<qsizetype>(stem.indexOf(u'e'), 0);
                nominative[e] = u'ë';
                stem[e] = u'ë';
            }
            const QString gender = QString::fromLatin1(form[2]);
            const QString separator = w % 5 == 0 ? u", "_s : u","_s; // some blanks to skip
            words +=
                encodeCodePage1252(nominative + separator + stem + separator + gender + u"\r\n"_s);
        }
        course.totalBytes += writeFile(root.filePath(wordsName), words);

        // Paths written the Windows way, relative to the index file's folder.
        QString endingsWritten = endingsName;
        QString wordsWritten = wordsName;
        // Only the copies get backslashes; the originals are still needed for the paths in
        // allFiles.
        endingsWritten.replace(u'/', u'\\');
        wordsWritten.replace(u'/', u'\\');
        // The title contains a comma, the item separator, so it has to stand in quotes.
        index += endingsWritten + u",\"Wörter der "_s + QString::fromUtf8(declension.name) +
                 u", Übung "_s + QString::number(set) + u"\","_s + wordsWritten + u"\r\n"_s;
        course.allFiles << root.absoluteFilePath(endingsName) << root.absoluteFilePath(wordsName);
    }
    course.indexPath = root.absoluteFilePath(u"Grosser-Kurs.ind"_s);
    course.totalBytes += writeFile(course.indexPath, encodeCodePage1252(index));
    course.allFiles.prepend(course.indexPath);
    return course;
}
