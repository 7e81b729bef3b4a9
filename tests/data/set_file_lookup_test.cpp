// SPDX-License-Identifier: GPL-3.0-or-later
// Courses written on Windows: set-file names whose case differs from the disk, drive-letter and
// server paths, and the messages for an empty set-file name. Each case is a small course on a
// real folder, loaded whole.
#include "data/load_diagnostics.h"
#include "data/load_index_file.h"

#include "support/temp_files.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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

} // namespace
