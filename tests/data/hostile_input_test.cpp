// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise files from anywhere: huge ones, binary ones, and paths that are no regular file at all.
// Every load ends in its failure, with number and text, or loads correctly; none blocks or crashes.
// A load that would block on a FIFO is caught by the test's timeout.
#include "data/load_index_file.h"

#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QByteArray aEndings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});
constexpr qsizetype megabyte = 1024 * 1024;

class HostileInput : public ::testing::Test {
protected:
    TempFolder folder;
    DeclensionSets sets;

    HostileInput()
    {
        folder.write(u"a.txt"_s, aEndings);
        folder.write(u"gut.txt"_s, crlfLines({"rosa,ros,f", "nauta,naut,m"}));
    }

    LoadResult load(const QByteArray &index)
    {
        return loadIndexFile(folder.write(u"kurs.ind"_s, index), sets);
    }
    static void expectFailure(const LoadResult &result, int number, const QString &description)
    {
        ASSERT_TRUE(result.failure.has_value());
        EXPECT_EQ(result.failure->number, number);
        EXPECT_EQ(result.failure->description, description);
    }
};

TEST_F(HostileInput, TenMegabyteLineOfEntriesOverflowsAtEntry256)
{
    QByteArray line;
    while (line.size() < 10 * megabyte)
        line += "verbum,verb,n,";
    folder.write(u"w.txt"_s, line);
    const LoadResult result = load(crlfLines({"a.txt,Gut,gut.txt", "a.txt,Riesig,w.txt"}));
    expectFailure(result, 6, u"Überlauf (Datei w.txt, Zeile 1)"_s);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, u"Gut"_s);
}

TEST_F(HostileInput, TenMegabyteItemWithoutSeparatorReadsPastTheEnd)
{
    folder.write(u"w.txt"_s, QByteArray(10 * megabyte, 'x'));
    expectFailure(load(crlfLines({"a.txt,Gut,gut.txt", "a.txt,Riesig,w.txt"})), 62,
                  u"Einlesen hinter Dateiende (Datei w.txt, Zeile 1)"_s);
    EXPECT_EQ(sets.size(), 1u);
}

TEST_F(HostileInput, ItemsUpToTheLengthBoundLoadWhole)
{
    const qsizetype bound = LoadLimits{}.itemLength;
    const QByteArray nominative(bound, 'a');
    QByteArray name(bound, ' ');
    name[0] = 'N';
    name[bound / 2] = ','; // a quoted name keeps its commas and blanks
    folder.write(u"w.txt"_s, nominative + ",stem,f\r\nrosa,ros,f\r\n");
    const LoadResult result = load("a.txt,\"" + name + "\",w.txt\r\n");
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    EXPECT_EQ(result.wordTotal, 2);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, QString::fromLatin1(name));
    ASSERT_EQ(sets[0].words.size(), 2u);
    EXPECT_EQ(sets[0].words[0].nominative, QString::fromLatin1(nominative));
    EXPECT_EQ(sets[0].words[0].stem, u"stem"_s);
    EXPECT_EQ(sets[0].words[1].nominative, u"rosa"_s);
}

// An item longer than any word fails the load at its file and line, wherever it stands; the sets
// before it stay, as after every failure.
struct LongItem {
    const char *name;
    qsizetype length;
    // The index line of the second set, and its two files; "@" stands for the long item.
    const char *indexLine;
    const char *endings;
    const char *words;
    const char16_t *description;
};

// Named in failure messages instead of its bytes.
void PrintTo(const LongItem &c, std::ostream *os)
{
    *os << c.name;
}

const LongItem longItems[] = {
    {"nominative", 1001, "a.txt,Lang,w.txt", nullptr, "rosa,ros,f\r\n@,stem,f\r\n",
     u"Überlauf (Datei w.txt, Zeile 2)"},
    {"nominative_of_4_mib", 4 << 20, "a.txt,Lang,w.txt", nullptr, "@,stem,f\r\n",
     u"Überlauf (Datei w.txt, Zeile 1)"},
    {"stem", 1001, "a.txt,Lang,w.txt", nullptr, "rosa,\r\n@,f\r\n",
     u"Überlauf (Datei w.txt, Zeile 2)"},
    {"gender_token", 1001, "a.txt,Lang,w.txt", nullptr, "rosa,ros,@\r\n",
     u"Überlauf (Datei w.txt, Zeile 1)"},
    {"ending", 1001, "e.txt,Lang,gut.txt", "a\r\nae\r\n\"@\"\r\nam,a,ae,arum,is,as,is\r\n", nullptr,
     u"Überlauf (Datei e.txt, Zeile 3)"},
    {"set_name", 1001, "a.txt,@,gut.txt", nullptr, nullptr, u"Überlauf (Datei kurs.ind, Zeile 2)"},
    {"path", 1001, "a.txt,Lang,@", nullptr, nullptr, u"Überlauf (Datei kurs.ind, Zeile 2)"},
};

class LongItems : public HostileInput, public ::testing::WithParamInterface<LongItem> {};

TEST_P(LongItems, FailWithTheOverflowAtTheirFileAndLine)
{
    const LongItem &c = GetParam();
    const QByteArray item(c.length, 'x');
    auto withItem = [&item](const char *text) { return QByteArray(text).replace("@", item); };
    if (c.endings)
        folder.write(u"e.txt"_s, withItem(c.endings));
    if (c.words)
        folder.write(u"w.txt"_s, withItem(c.words));
    const LoadResult result =
        load(crlfLines({"a.txt,Gut,gut.txt"}) + withItem(c.indexLine) + "\r\n");
    expectFailure(result, 6, QString::fromUtf16(c.description));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, u"Gut"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongItems, ::testing::ValuesIn(longItems),
                         [](const auto &info) { return std::string(info.param.name); });

// The bound on one file does not bound a course that names a large file many times: the bytes of
// all files of one load together have a bound of their own, met at the index line that crosses it.
TEST_F(HostileInput, ALargeFileNamedOverAndOverFailsAtTheLoadBound)
{
    const qint64 fileBytes = LoadLimits{}.loadBytes / 3 + 1;
    folder.write(u"gross.txt"_s, aEndings + QByteArray(fileBytes - aEndings.size(), ' '));
    const LoadResult result = load(crlfLines({"gross.txt,Eins,gut.txt", "gross.txt,Zwei,gut.txt",
                                              "gross.txt,Drei,gut.txt", "a.txt,Vier,gut.txt"}));
    expectFailure(result, 6, u"Überlauf (Datei kurs.ind, Zeile 3)"_s);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1].name, u"Zwei"_s);
}

// The odd file stands in one of the three places of a load; the other files are good.
enum class Role { Index, Endings, Words };

const char *roleName(Role role)
{
    return role == Role::Index ? "index" : role == Role::Endings ? "endings" : "words";
}

void PrintTo(Role role, std::ostream *os)
{
    *os << roleName(role);
}

struct OddFile {
    const char *name;
    // Makes the odd file in `folder` and returns its path as an index file would write it:
    // relative to the folder, or absolute.
    QString (*make)(const TempFolder &folder);
    int number;
    const char16_t *description; // %1 is the file as the message names it
};

void PrintTo(const OddFile &c, std::ostream *os)
{
    *os << c.name;
}

QString makeFolder(const TempFolder &folder)
{
    QDir(folder.path()).mkdir(u"ordner.txt"_s);
    return u"ordner.txt"_s;
}

QString makeFifo(const TempFolder &folder)
{
    if (::mkfifo(QFile::encodeName(folder.filePath(u"rohr.txt"_s)).constData(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    return u"rohr.txt"_s;
}

QString deviceZero(const TempFolder &)
{
    return u"/dev/zero"_s;
}

QString makeNulBytes(const TempFolder &folder)
{
    folder.write(u"nul.txt"_s, QByteArray(4096, '\0'));
    return u"nul.txt"_s;
}

QString makeDanglingLink(const TempFolder &folder)
{
    if (!QFile::link(folder.filePath(u"weg.txt"_s), folder.filePath(u"link.txt"_s)))
        throw std::runtime_error("symlink failed");
    return u"link.txt"_s;
}

QString makeLinkLoop(const TempFolder &folder)
{
    if (!QFile::link(folder.filePath(u"schleife.txt"_s), folder.filePath(u"schleife.txt"_s)))
        throw std::runtime_error("symlink failed");
    return u"schleife.txt"_s;
}

const OddFile oddFiles[] = {
    {"folder", makeFolder, 75, u"Fehler beim Zugriff auf Pfad/Datei (Datei %1)"},
    {"fifo", makeFifo, 75, u"Fehler beim Zugriff auf Pfad/Datei (Datei %1)"},
    {"dev_zero", deviceZero, 75, u"Fehler beim Zugriff auf Pfad/Datei (Datei %1)"},
    {"nul_bytes", makeNulBytes, 62, u"Einlesen hinter Dateiende (Datei %1, Zeile 1)"},
    {"dangling_link", makeDanglingLink, 53, u"Datei nicht gefunden (Datei %1)"},
    {"link_loop", makeLinkLoop, 75,
     u"Fehler beim Zugriff auf Pfad/Datei (Datei %1, Verknüpfung führt im Kreis)"},
};

class OddFiles : public HostileInput,
                 public ::testing::WithParamInterface<std::tuple<OddFile, Role>> {};

TEST_P(OddFiles, EndTheLoadWithTheirFailure)
{
    const auto &[odd, role] = GetParam();
    const QString written = odd.make(folder);
    LoadResult result;
    QString shownName = written;
    std::size_t setsKept = 1;
    switch (role) {
    case Role::Index:
        result = loadIndexFile(QDir(folder.path()).filePath(written), sets);
        shownName = written.section(u'/', -1); // the index file is named without its folder
        setsKept = 0;
        break;
    case Role::Endings:
        result = load(crlfLines({"a.txt,Gut,gut.txt"}) + written.toUtf8() + ",Test,gut.txt\r\n");
        break;
    case Role::Words:
        result = load(crlfLines({"a.txt,Gut,gut.txt"}) + "a.txt,Test," + written.toUtf8() + "\r\n");
        break;
    }
    expectFailure(result, odd.number, QString::fromUtf16(odd.description).arg(shownName));
    EXPECT_EQ(sets.size(), setsKept);
}

INSTANTIATE_TEST_SUITE_P(Cases, OddFiles,
                         ::testing::Combine(::testing::ValuesIn(oddFiles),
                                            ::testing::Values(Role::Index, Role::Endings,
                                                              Role::Words)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_as_" +
                                    roleName(std::get<1>(info.param));
                         });

TEST_F(HostileInput, LinkToASetFileLoadsLikeTheFile)
{
    ASSERT_TRUE(QFile::link(folder.filePath(u"gut.txt"_s), folder.filePath(u"link.txt"_s)));
    const LoadResult result = load(crlfLines({"a.txt,Verweis,link.txt"}));
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    EXPECT_EQ(result.wordTotal, 2);
}

TEST_F(HostileInput, AFileThatNeverEndsIsCutOffWithTheAccessFailure)
{
    // pagemap claims a size of 0 and reads on without end.
    if (!QFileInfo(u"/proc/self/pagemap"_s).isFile())
        GTEST_SKIP() << "no /proc/self/pagemap";
    expectFailure(load(crlfLines({"/proc/self/pagemap,T,gut.txt"})), 75,
                  u"Fehler beim Zugriff auf Pfad/Datei (Datei /proc/self/pagemap)"_s);
}

TEST_F(HostileInput, AFileLargerThanTheBoundFails)
{
    QFile big(folder.filePath(u"gross.txt"_s));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(LoadLimits{}.fileBytes + 1)); // sparse: no disk space taken
    big.close();
    expectFailure(load(crlfLines({"a.txt,T,gross.txt"})), 75,
                  u"Fehler beim Zugriff auf Pfad/Datei (Datei gross.txt)"_s);
}

TEST_F(HostileInput, ASetFileNameStartingWithAColonIsAnOrdinaryFile)
{
    QFile words(folder.path() + u"/:w.txt"_s); // QDir::filePath would take it for a resource
    ASSERT_TRUE(words.open(QIODevice::WriteOnly));
    words.write(crlfLines({"via,vi,f"}));
    words.close();
    const LoadResult result = load(crlfLines({"a.txt,A,:w.txt"}));
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    EXPECT_EQ(result.wordTotal, 1);
}

} // namespace
