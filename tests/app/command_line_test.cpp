// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of the trainer and the tools, run as built: --help in German and --version
// with exit code 0 and no display needed, unknown options with a German message and exit 2, and
// man pages that name the options --help lists.
#include "tools/tool_process.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Program {
    QString name;
    QString path;
};

const Program programs[] = {
    {u"beugungstraining"_s, QStringLiteral(BEUGUNGSTRAINING_EXE)},
    {u"deklinationstabelle"_s, QStringLiteral(DEKLINATIONSTABELLE_EXE)},
    {u"bilanz-diagramm"_s, QStringLiteral(BILANZ_DIAGRAMM_EXE)},
    {u"kursbau"_s, QStringLiteral(KURSBAU_EXE)},
};

// As on a console without a desktop: no display, no platform chosen for Qt.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    return env;
}

TEST(CommandLine, VersionIsTheProjectVersion)
{
    for (const Program &p : programs) {
        const ToolRun run = runTool(p.path, {u"--version"_s}, {}, withoutDisplay());
        EXPECT_EQ(run.exitCode, 0) << p.name.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.out),
                  p.name + u' ' + QStringLiteral(BEUGUNGSTRAINING_VERSION) + u'\n');
    }
}

TEST(CommandLine, HelpIsGermanUsage)
{
    for (const Program &p : programs) {
        for (const QString &option : {u"--help"_s, u"-h"_s}) {
            const ToolRun run = runTool(p.path, {option}, {}, withoutDisplay());
            EXPECT_EQ(run.exitCode, 0) << p.name.toStdString() << ' ' << option.toStdString();
            const QString out = QString::fromUtf8(run.out);
            EXPECT_TRUE(out.startsWith(u"Aufruf: "_s)) << out.toStdString();
            EXPECT_TRUE(out.contains(u"Optionen:"_s)) << out.toStdString();
            EXPECT_TRUE(out.contains(u"--version"_s)) << out.toStdString();
        }
    }
}

TEST(CommandLine, TheTrainersHelpNamesTheCourseArgumentAndTheScoreLog)
{
    const ToolRun run = runTool(programs[0].path, {u"--help"_s}, {}, withoutDisplay());
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.startsWith(u"Aufruf: beugungstraining [Optionen] [KURS.ind]\n"_s))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"~/.local/share/beugungstraining/"_s)) << out.toStdString();
}

// Without a display too: the trainer reads its whole command line before the window system.
TEST(CommandLine, AnUnknownOptionIsAGermanUsageErrorWithExitCodeTwo)
{
    for (const Program &p : programs) {
        for (const auto &[option, shown] :
             {std::pair{u"--gibtsnicht"_s, u"--gibtsnicht"_s}, std::pair{u"-q"_s, u"-q"_s}}) {
            const ToolRun run = runTool(p.path, {option}, {}, withoutDisplay());
            EXPECT_EQ(run.exitCode, 2) << p.name.toStdString() << ' ' << option.toStdString();
            EXPECT_TRUE(QString::fromUtf8(run.err).contains(p.name + u": Unbekannte Option „"_s +
                                                            shown + u"“. Siehe „"_s + p.name +
                                                            u" --help“."_s))
                << run.err.toStdString();
            EXPECT_EQ(run.out, QByteArray());
        }
    }
}

// Qt's own options and their values are Qt's: neither unknown options nor course files.
TEST(CommandLine, TheTrainerTakesAtMostOneCourse)
{
    const QStringList cases[] = {
        {u"a.ind"_s, u"b.ind"_s},
        {u"-platform"_s, u"offscreen"_s, u"-style"_s, u"fusion"_s, u"a.ind"_s, u"b.ind"_s},
        {u"--display"_s, u":7"_s, u"-style=fusion"_s, u"-reverse"_s, u"-qwindowtitle"_s,
         u"Latein"_s, u"a.ind"_s, u"b.ind"_s},
        {u"a.ind"_s, u"--"_s, u"-platform"_s},
    };
    for (const QStringList &arguments : cases) {
        const ToolRun run = runTool(programs[0].path, arguments, {}, withoutDisplay());
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(run.err).toStdString(),
                  "beugungstraining: Bitte höchstens eine Index-Datei angeben. Siehe "
                  "„beugungstraining --help“.\n");
    }
}

TEST(CommandLine, KursbauWithoutTheValueOfItsFolderOptionIsAUsageErrorAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString list = dir.filePath(u"lektion.txt"_s);
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("rosa, -ae f. Rose\n");
    file.close();

    const ToolRun run = runTool(programs[3].path, {list, u"-o"_s}, {}, withoutDisplay());
    EXPECT_EQ(run.exitCode, 2);
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.startsWith(u"kursbau: "_s)) << err.toStdString();
    EXPECT_TRUE(err.contains(u"'-o'"_s)) << err.toStdString(); // the option that lacks its value
    EXPECT_TRUE(err.endsWith(u"Siehe „kursbau --help“.\n"_s)) << err.toStdString();
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"lektion.txt"_s});
}

// Every program's man pages, the English one and the German original, name exactly the options
// its --help lists, and their synopses no other.
// "-o", "--ausgabe" and the like, wherever they stand in `text`.
QSet<QString> optionsIn(const QString &text)
{
    static const QRegularExpression option(u"(?<![\\w-])(--?[a-z][a-z-]*)"_s);
    QSet<QString> options;
    for (const QRegularExpressionMatch &match : option.globalMatch(text))
        options.insert(match.captured(1));
    return options;
}

// The options in the "Optionen:" part of --help: each line there starts with them.
QSet<QString> helpOptions(const QString &help)
{
    QSet<QString> options;
    bool inOptions = false;
    for (const QString &line : help.split(u'\n')) {
        if (line == u"Optionen:"_s) {
            inOptions = true;
            continue;
        }
        if (!line.startsWith(u"  "_s))
            inOptions = false;
        else if (inOptions && line.trimmed().startsWith(u'-'))
            options += optionsIn(line.trimmed().section(u"  "_s, 0, 0));
    }
    return options;
}

struct ManPage {
    QSet<QString> listed;   // the tags of the options section
    QSet<QString> synopsis; // what the synopsis shows
};

ManPage readManPage(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromUtf8(file.readAll()).replace(u"\\-"_s, u"-"_s);
    ManPage page;
    QString section;
    bool tagFollows = false;
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u".SH "_s)) {
            section = line.mid(4);
            continue;
        }
        if (section == u"SYNOPSIS"_s || section == u"ÜBERSICHT"_s)
            page.synopsis += optionsIn(line);
        if (section == u"OPTIONS"_s || section == u"OPTIONEN"_s) {
            if (tagFollows)
                page.listed += optionsIn(line);
            tagFollows = line == u".TP"_s;
        }
    }
    return page;
}

QString listed(const QSet<QString> &options)
{
    QStringList sorted(options.begin(), options.end());
    sorted.sort();
    return sorted.join(u' ');
}

TEST(ManPages, NameTheOptionsOfTheirHelp)
{
    for (const Program &program : programs) {
        const ToolRun help = runTool(program.path, {u"--help"_s});
        ASSERT_EQ(help.exitCode, 0) << program.name.toStdString();
        const QSet<QString> options = helpOptions(QString::fromUtf8(help.out));
        EXPECT_TRUE(options.contains(u"--version"_s)) << help.out.toStdString();
        for (const QString &language : {u"en/"_s, QString()}) {
            const QString path =
                QStringLiteral(BEUGUNG_MAN_DIR) + u'/' + language + program.name + u".1"_s;
            const ManPage page = readManPage(path);
            EXPECT_EQ(listed(page.listed).toStdString(), listed(options).toStdString())
                << path.toStdString();
            EXPECT_TRUE(options.contains(page.synopsis))
                << path.toStdString() << ": " << listed(page.synopsis).toStdString();
        }
    }
}

} // namespace
