// SPDX-License-Identifier: GPL-3.0-or-later
// Every program's man pages, the English one and the German original, name exactly the options
// its --help lists, and their synopses no other.
#include "tools/tool_process.h"

#include <QRegularExpression>
#include <QSet>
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

// "-o", "--ausgabe" and the like, wherever they stand in `text`.
QSet<QString> optionsIn(const QString &text)
{
    // The lookbehind rejects a hyphen that follows a word character or another hyphen, so "a-b"
    // yields nothing and "--ausgabe" is not found again as "-ausgabe".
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
        // Any line without the two-space indent, a blank one included, ends the part. Of an option
        // line only the text before the next double space counts, so options mentioned in its
        // description are left out.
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
    // A failed open does not stop the function: the text is then empty and both sets stay empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Roff may write a hyphen as "\-". Left as it is, "\-\-version" would be read as "-version".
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
            // The flag is tested before it is set, so just the line right after ".TP" is read as a
            // tag and the description below it is ignored.
            if (tagFollows)
                page.listed += optionsIn(line);
            tagFollows = line == u".TP"_s;
        }
    }
    return page;
}

QString listed(const QSet<QString> &options)
{
    // A QSet has no fixed order; sorting makes equal sets give equal strings, and a failure prints
    // both lists.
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
        // Guards against a help text that was not parsed, whose empty set would match an equally
        // empty page.
        EXPECT_TRUE(options.contains(u"--version"_s)) << help.out.toStdString();
        // The empty string selects the German page, directly in the man folder.
        for (const QString &language : {u"en/"_s, QString()}) {
            const QString path =
                QStringLiteral(BEUGUNG_MAN_DIR) + u'/' + language + program.name + u".1"_s;
            const ManPage page = readManPage(path);
            EXPECT_EQ(listed(page.listed).toStdString(), listed(options).toStdString())
                << path.toStdString();
            // A subset test: the synopsis may leave options out, but not add one.
            EXPECT_TRUE(options.contains(page.synopsis))
                << path.toStdString() << ": " << listed(page.synopsis).toStdString();
        }
    }
}

} // namespace
