// SPDX-License-Identifier: GPL-3.0-or-later
// Courses written on Windows: set-file names whose case differs from the disk, drive-letter and
// server paths, names that an unzip program rewrote, and the messages for an empty set-file name.
// Each case is a small course on a real folder, loaded whole.
#include "data/load_diagnostics.h"
#include "data/load_index_file.h"
#include "data/native_file_name.h"

#include "support/native_files.h"
#include "support/temp_files.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QByteArray aEndings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});
const QByteArray nineEndings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as"});
const QByteArray twoWords = crlfLines({"rosa,ros,f", "nauta,naut,m"});
const QByteArray threeWords = crlfLines({"rosa,ros,f", "nauta,naut,m", "via,vi,f"});

struct DiskFile {
    const char16_t *name;
    QByteArray bytes;
};

struct Inexact {
    const char16_t *found; // relative to the index file's folder
    SetFileMatch match;
};

struct CourseCase {
    const char *name;
    std::vector<DiskFile> files;
    QByteArray index;
    int wordTotal; // without a failure
    std::vector<Inexact> inexact;
    int failureNumber = 0; // 0: the load succeeds
    const char16_t *failure = u"";
};

// Named in failure messages instead of its bytes.
void PrintTo(const CourseCase &c, std::ostream *os)
{
    *os << c.name;
}

class WindowsCourses : public ::testing::TestWithParam<CourseCase> {
protected:
    TempFolder folder;
    DeclensionSets sets;
    LoadDiagnostics diagnostics;
};

TEST_P(WindowsCourses, LoadAsOnWindows)
{
    const CourseCase &c = GetParam();
    for (const DiskFile &file : c.files)
        folder.write(QString::fromUtf16(file.name), file.bytes);
    const LoadResult result =
        loadIndexFile(folder.write(u"kurs.ind"_s, c.index), sets, &diagnostics);
    if (c.failureNumber == 0) {
        ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
        EXPECT_EQ(result.wordTotal, c.wordTotal);
    } else {
        ASSERT_TRUE(result.failure.has_value());
        EXPECT_EQ(result.failure->number, c.failureNumber);
        EXPECT_EQ(result.failure->description, QString::fromUtf16(c.failure));
    }
    const QDir root(folder.path());
    ASSERT_EQ(diagnostics.inexactPaths.size(), c.inexact.size());
    for (std::size_t i = 0; i < c.inexact.size(); ++i) {
        EXPECT_EQ(root.relativeFilePath(diagnostics.inexactPaths[i].found),
                  QString::fromUtf16(c.inexact[i].found));
        EXPECT_EQ(diagnostics.inexactPaths[i].match, c.inexact[i].match);
    }
}

using M = SetFileMatch;

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCourses,
    ::testing::Values(
        CourseCase{"folder_and_file_in_another_case",
                   {{u"kurs/a-endungen.txt", aEndings}, {u"kurs/a-woerter.txt", twoWords}},
                   crlfLines({"KURS\\A-Endungen.TXT,A,Kurs\\a-Woerter.txt"}),
                   2,
                   {{u"kurs/a-endungen.txt", M::byCase}, {u"kurs/a-woerter.txt", M::byCase}}},
        CourseCase{"umlauts_in_another_case_from_a_code_page_1252_index",
                   {{u"Übungen/Endungen.txt", aEndings}, {u"Übungen/wörter.txt", twoWords}},
                   crlfLines({"\xDC"
                              "bungen\\Endungen.txt,A,\xDC"
                              "BUNGEN\\W\xD6RTER.TXT"}),
                   2,
                   {{u"Übungen/wörter.txt", M::byCase}}},
        // The exact folder wins over its twin in another case, and the file is then found by
        // case inside it.
        CourseCase{"the_exact_folder_name_rules_over_one_in_another_case",
                   {{u"kurs/a.txt", aEndings}, {u"KURS/b.txt", nineEndings}, {u"w.txt", twoWords}},
                   crlfLines({"kurs\\A.TXT,A,w.txt"}),
                   2,
                   {{u"kurs/a.txt", M::byCase}}},
        // Case as Qt compares it, beyond ASCII and beyond the 16-bit characters: the Kelvin sign
        // is a "k", a final sigma a sigma, and Deseret has capitals of its own.
        CourseCase{
            "case_beyond_ascii_and_beyond_16_bits",
            {{u"k-endungen.txt", aEndings}, {u"Σ.txt", twoWords}, {u"\U00010428.txt", threeWords}},
            crlfLines({"\xE2\x84\xAA-endungen.txt,A,\xCF\x82.TXT",
                       "k-endungen.txt,B,\xF0\x90\x90\x80.txt"}),
            5,
            {{u"k-endungen.txt", M::byCase},
             {u"Σ.txt", M::byCase},
             {u"\U00010428.txt", M::byCase}}},
        CourseCase{"names_that_differ_only_in_case_match_none",
                   {{u"a.txt", aEndings}, {u"Woerter.txt", twoWords}, {u"WOERTER.txt", twoWords}},
                   crlfLines({"a.txt,A,woerter.txt"}),
                   0,
                   {},
                   53,
                   u"Datei nicht gefunden (Datei woerter.txt)"},
        CourseCase{"a_name_in_another_case_that_is_still_missing_is_named_as_written",
                   {{u"a.txt", aEndings}},
                   crlfLines({"A.TXT,A,W.TXT"}),
                   0,
                   {{u"a.txt", M::byCase}},
                   53,
                   u"Datei nicht gefunden (Datei W.TXT)"},
        CourseCase{"drive_letter_paths_are_found_beside_the_index_file",
                   {{u"a-Endungen.txt", aEndings}, {u"a-Woerter.txt", threeWords}},
                   crlfLines({"C:\\Latein\\a-Endungen.txt,A,c:\\Latein\\A-WOERTER.TXT"}),
                   3,
                   {{u"a-Endungen.txt", M::byFileName}, {u"a-Woerter.txt", M::byFileName}}},
        CourseCase{"server_paths_are_found_beside_the_index_file",
                   {{u"a-Endungen.txt", aEndings}, {u"a-Woerter.txt", twoWords}},
                   crlfLines({"\\\\server\\kurse\\a-Endungen.txt,A,//server/kurse/a-Woerter.txt"}),
                   2,
                   {{u"a-Endungen.txt", M::byFileName}, {u"a-Woerter.txt", M::byFileName}}},
        CourseCase{"a_drive_letter_path_not_beside_the_index_file_is_named_as_written",
                   {{u"a.txt", aEndings}, {u"Latein/w.txt", twoWords}},
                   crlfLines({"a.txt,A,C:\\Latein\\w.txt"}),
                   0,
                   {},
                   53,
                   u"Datei nicht gefunden (Datei C:\\Latein\\w.txt)"},
        CourseCase{"an_index_that_starts_with_a_line_break_names_the_empty_endings_file_name",
                   {{u"a.txt", aEndings}, {u"w.txt", twoWords}},
                   "\r\n" + crlfLines({"a.txt,A,w.txt"}),
                   0,
                   {},
                   75,
                   u"Fehler beim Zugriff auf Pfad/Datei (Datei kurs.ind, Zeile 1: Name der "
                   u"Endungsdatei fehlt)"},
        CourseCase{"an_empty_word_file_name_names_its_line",
                   {{u"a.txt", aEndings}, {u"w.txt", twoWords}},
                   crlfLines({"a.txt,A,w.txt", "a.txt,B,"}),
                   0,
                   {},
                   75,
                   u"Fehler beim Zugriff auf Pfad/Datei (Datei kurs.ind, Zeile 2: Name der "
                   u"Wortdatei fehlt)"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WindowsCourseAbsolutePaths, AreLookedUpByCaseFromTheRoot)
{
    TempFolder folder;
    folder.write(u"Kurs/Endungen.txt"_s, aEndings);
    const QString words = folder.write(u"Kurs/Woerter.txt"_s, twoWords);
    // The whole path in capitals, the temporary folder's included: every folder from the root
    // on is found by case.
    const QByteArray index = "kurs/endungen.txt,A," + words.toUpper().toUtf8() + "\r\n";
    DeclensionSets sets;
    LoadDiagnostics diagnostics;
    const LoadResult result = loadIndexFile(folder.write(u"kurs.ind"_s, index), sets, &diagnostics);
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    EXPECT_EQ(result.wordTotal, 2);
    ASSERT_EQ(diagnostics.inexactPaths.size(), 2u);
    EXPECT_EQ(diagnostics.inexactPaths[1].found, words);
}

// A course zipped on Windows as "Übungen\Wörter.txt" and unzipped on Linux, by the names each way
// of unzipping leaves on disk (bytes of the name, "/" between folders).
struct UnzippedCase {
    const char *name;
    std::vector<std::pair<QByteArray, QByteArray>> files; // besides e.txt in the index's folder
    QByteArray index;
    const char *found;  // the word file's name as read, relative; nullptr: not found
    SetFileMatch match; // how it was found
};

void PrintTo(const UnzippedCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnzippedCourses : public ::testing::TestWithParam<UnzippedCase> {
protected:
    NativeNamesFolder folder;
    DeclensionSets sets;
    LoadDiagnostics diagnostics;
};

TEST_P(UnzippedCourses, LoadUnchangedWhenOneNameFits)
{
    const UnzippedCase &c = GetParam();
    folder.write(u"e.txt"_s, aEndings);
    for (const auto &[name, bytes] : c.files)
        folder.writeNative(name, bytes);
    const LoadResult result =
        loadIndexFile(folder.write(u"kurs.ind"_s, c.index), sets, &diagnostics);
    if (!c.found) {
        ASSERT_TRUE(result.failure.has_value());
        EXPECT_EQ(result.failure->number, 53) << result.failure->description.toStdString();
        EXPECT_TRUE(diagnostics.inexactPaths.empty());
        return;
    }
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    EXPECT_EQ(result.wordTotal, 2);
    ASSERT_EQ(diagnostics.inexactPaths.size(), 1u);
    EXPECT_EQ(
        nativeFileName(QDir(folder.path()).relativeFilePath(diagnostics.inexactPaths[0].found)),
        QByteArray(c.found));
    EXPECT_EQ(diagnostics.inexactPaths[0].match, c.match);
}

// The index as Windows wrote it: code page 1252, "\" between folders.
const QByteArray windowsIndex = "e.txt,A,\xDC"
                                "bungen\\W\xF6rter.txt\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, UnzippedCourses,
    ::testing::Values(
        // unzip where the language setting is not UTF-8, for a zip that marks its names UTF-8
        UnzippedCase{"unicode_escapes",
                     {{"#U00dcbungen/W#U00f6rter.txt", twoWords}},
                     windowsIndex,
                     "#U00dcbungen/W#U00f6rter.txt",
                     M::byUnzipEscapes},
        UnzippedCase{"long_escapes_in_capitals",
                     {{"#U00DCbungen/W#L0000F6rter.txt", twoWords}},
                     windowsIndex,
                     "#U00DCbungen/W#L0000F6rter.txt",
                     M::byUnzipEscapes},
        // Explorer's zip: code page 437/850 names without a mark, unpacked byte for byte
        UnzippedCase{"dos_code_page_bytes",
                     {{"\x9a"
                       "bungen/W\x94rter.txt",
                       twoWords}},
                     windowsIndex,
                     "\x9a"
                     "bungen/W\x94rter.txt",
                     M::byUnzipCodePage},
        // ... or turned into Latin-1 by unzip, for a zip that says it was made on DOS
        UnzippedCase{"latin1_bytes",
                     {{"\xDC"
                       "bungen/W\xF6rter.txt",
                       twoWords}},
                     windowsIndex,
                     "\xDC"
                     "bungen/W\xF6rter.txt",
                     M::byUnzipCodePage},
        // È is 0xD4 in code page 850 only
        UnzippedCase{"code_page_850_only",
                     {{"\xD4"
                       "l\x8Ave.txt",
                       twoWords}},
                     "e.txt,A,\xC8l\xE8ve.txt\r\n",
                     "\xD4"
                     "l\x8Ave.txt",
                     M::byUnzipCodePage},
        // A folder in another case, its file in DOS bytes; the index in UTF-8.
        UnzippedCase{"case_and_code_page_together",
                     {{"\xC3\xBC"
                       "bungen/w\x94rter.txt",
                       twoWords}},
                     "e.txt,A,\xC3\x9C"
                     "bungen/W\xC3\xB6rter.txt\r\n",
                     "\xC3\xBC"
                     "bungen/w\x94rter.txt",
                     M::byUnzipCodePage},
        UnzippedCase{"two_names_that_fit_match_none",
                     {{"\x9a"
                       "bungen/W\x94rter.txt",
                       twoWords},
                      {"\xDC"
                       "bungen/W\xF6rter.txt",
                       twoWords}},
                     windowsIndex,
                     nullptr,
                     M::byCase},
        UnzippedCase{"a_name_in_another_case_rules_over_a_rewritten_one",
                     {{"\xC3\xBC"
                       "bungen/w\xC3\xB6rter.txt",
                       twoWords},
                      {"\x9a"
                       "bungen/W\x94rter.txt",
                       twoWords}},
                     windowsIndex,
                     "\xC3\xBC"
                     "bungen/w\xC3\xB6rter.txt",
                     M::byCase},
        // A drive path whose file lies beside the index in DOS bytes.
        UnzippedCase{"drive_path_beside_the_index",
                     {{"W\x94rter.txt", twoWords}},
                     "e.txt,A,C:\\Latein\\W\xF6rter.txt\r\n",
                     "W\x94rter.txt",
                     M::byUnzipCodePage},
        // "#U002e#U002e" only ever names an entry that reads so; the written name is never read as
        // "..", so it leads nowhere a plain name would not.
        UnzippedCase{"escapes_in_the_index_are_names",
                     {{"sub/W\xC3\xB6rter.txt", twoWords}},
                     "e.txt,A,sub\\#U002e#U002e\\sub\\W\xF6rter.txt\r\n",
                     nullptr,
                     M::byCase}),
    [](const auto &info) { return std::string(info.param.name); });

// One load looks up many names in the same folder: each gets its own answer, whatever the
// names looked up before it found there.
TEST(UnzippedNames, EachNameInOneFolderIsFoundOnItsOwn)
{
    NativeNamesFolder folder;
    folder.write(u"e.txt"_s, aEndings);
    folder.writeNative("kurs/W\x94rter.txt", twoWords);
    folder.writeNative("kurs/rosa.txt", threeWords);
    folder.writeNative("kurs/exakt.txt", twoWords);
    folder.writeNative("kurs/\x9a"
                       "bung.txt",
                       twoWords);
    folder.writeNative("kurs/#U00dcbung.txt", twoWords);
    const QByteArray index = crlfLines({"e.txt,A,Kurs\\W\xF6rter.txt", "e.txt,B,kurs\\ROSA.TXT",
                                        "e.txt,C,kurs\\exakt.txt", "e.txt,D,KURS\\W\xD6RTER.TXT",
                                        "e.txt,E,kurs\\\xDC"
                                        "bung.txt"});
    DeclensionSets sets;
    LoadDiagnostics diagnostics;
    const LoadResult result = loadIndexFile(folder.write(u"kurs.ind"_s, index), sets, &diagnostics);
    // Two entries fit the last name, so it is not found; the four sets before it are loaded.
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->number, 53);
    EXPECT_EQ(result.failure->description, u"Datei nicht gefunden (Datei kurs\\Übung.txt)"_s);
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[1].wordCount(), 3);
    std::vector<std::pair<QByteArray, SetFileMatch>> found;
    for (const LoadDiagnostics::InexactPath &path : diagnostics.inexactPaths)
        found.emplace_back(nativeFileName(QDir(folder.path()).relativeFilePath(path.found)),
                           path.match);
    const std::vector<std::pair<QByteArray, SetFileMatch>> expected{
        {"kurs/W\x94rter.txt", M::byUnzipCodePage},
        {"kurs/rosa.txt", M::byCase},
        {"kurs/W\x94rter.txt", M::byUnzipCodePage}};
    EXPECT_EQ(found, expected);
}

TEST(UnzippedNames, ExactNamesWinOverTheirRewrittenTwins)
{
    // A course whose names are right takes them as written, though a rewritten twin of each
    // lies beside them.
    NativeNamesFolder folder;
    folder.write(u"e.txt"_s, aEndings);
    folder.writeNative("\xC3\x9C"
                       "bungen/W\xC3\xB6rter.txt",
                       twoWords);
    folder.writeNative("\x9a"
                       "bungen/W\x94rter.txt",
                       twoWords);
    DeclensionSets sets;
    LoadDiagnostics diagnostics;
    const LoadResult result =
        loadIndexFile(folder.write(u"kurs.ind"_s, windowsIndex), sets, &diagnostics);
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    EXPECT_TRUE(diagnostics.inexactPaths.empty());
}

// Only whole escapes of a character that a name may hold are read; anything else is the name.
TEST(UnzippedNames, ReadOnlyWholeEscapesOfCharacters)
{
    const auto escapesRead = [](const QString &disk) {
        for (const NameBeforeUnzipping &before : namesBeforeUnzipping(disk)) {
            if (before.match == SetFileMatch::byUnzipEscapes)
                return before.name;
        }
        return QString();
    };
    EXPECT_EQ(escapesRead(u"#U00dcbungen"_s), u"Übungen"_s);
    EXPECT_EQ(escapesRead(u"W#U00F6rter#L01F600"_s), u"Wörter\U0001F600"_s);
    EXPECT_EQ(escapesRead(u"#U00dc#U00d"_s), u"Ü#U00d"_s); // too few digits
    EXPECT_EQ(escapesRead(u"#U00g0"_s), QString());
    EXPECT_EQ(escapesRead(u"#U0000"_s), QString());   // no NUL
    EXPECT_EQ(escapesRead(u"#U002f"_s), QString());   // no folder separator
    EXPECT_EQ(escapesRead(u"#Ud800"_s), QString());   // no half of a surrogate pair
    EXPECT_EQ(escapesRead(u"#L110000"_s), QString()); // beyond Unicode
    EXPECT_EQ(escapesRead(u"#U+0dc"_s), QString());
    EXPECT_TRUE(namesBeforeUnzipping(u"plain.txt"_s).empty());
}

// Every name a folder can hold comes back as the same bytes, so the file opened is the one listed.
TEST(UnzippedNames, AnyBytesOfANameRoundTrip)
{
    std::mt19937 random(29);
    std::uniform_int_distribution<int> length(1, 24);
    std::uniform_int_distribution<int> byte(1, 255); // a name holds no NUL
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes(length(random), Qt::Uninitialized);
        for (char &c : bytes)
            c = static_cast<char>(byte(random));
        const QString name = decodedFileName(bytes);
        ASSERT_EQ(nativeFileName(name), bytes) << bytes.toHex().toStdString();
        EXPECT_EQ(hasEscapedBytes(name), !bytes.isValidUtf8());
    }
}

TEST(UnzippedNames, ShowTheirBytesAndRoundTrip)
{
    const QByteArray bytes = "\x9a"
                             "bungen/W\xC3\xB6rter\xFF";
    const QString name = decodedFileName(bytes);
    EXPECT_EQ(nativeFileName(name), bytes);
    EXPECT_EQ(shownFileName(name), u"\\x9abungen/Wörter\\xff"_s);
    EXPECT_EQ(decodedFileName("W\xC3\xB6rter"), u"Wörter"_s);
    EXPECT_FALSE(hasEscapedBytes(u"Wörter"_s));
}

} // namespace
