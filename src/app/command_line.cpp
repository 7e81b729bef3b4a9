// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Prints text as UTF-8 and settles the options that programs share. The constructor registers help
// and version with the caller's parser, which is held by reference and so must outlive the object.
// After that, parse either answers with an exit code, its message already written, or returns
// nullopt so that the caller can read the remaining arguments from the same parser.
void write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void writeOut(const QString &text)
{
    write(stdout, text);
}

void writeErr(const QString &text)
{
    write(stderr, text);
}

StandardOptions::StandardOptions(QCommandLineParser &parser, QString program)
    : m_parser(parser), m_program(std::move(program)),
      m_help({u"h"_s, u"help"_s}, u"Zeigt diese Hilfe."_s),
      m_version(u"version"_s, u"Zeigt die Versionsnummer."_s)
{
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
}

std::optional<int> StandardOptions::helpOrVersion(const QString &helpText) const
{
    if (m_parser.isSet(m_help)) {
        writeOut(helpText);
        return 0;
    }
    if (m_parser.isSet(m_version)) {
        writeOut(m_program + u' ' + QStringLiteral(BEUGUNGSTRAINING_VERSION) + u'\n');
        return 0;
    }
    return std::nullopt;
}

std::optional<int> StandardOptions::parse(const QStringList &arguments, const QString &helpText)
{
    const bool parsed = m_parser.parse(arguments);
    // Asked before the parse result is looked at, so --help beside an unknown option still prints
    // the help and returns 0.
    if (const std::optional<int> answered = helpOrVersion(helpText))
        return answered;
    if (parsed)
        return std::nullopt;
    const QStringList unknown = m_parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString name = unknown.constFirst();
        // The dashes follow the length of the name: x is reported as -x, foo as --foo.
        return usageErrorExit(
            u"Unbekannte Option „%1%2“."_s.arg(name.size() == 1 ? u"-"_s : u"--"_s, name));
    }
    return usageErrorExit(m_parser.errorText());
}

int StandardOptions::usageErrorExit(const QString &message) const
{
    writeErr(m_program + u": "_s + message + u" Siehe „"_s + m_program + u" --help“.\n"_s);
    return usageError;
}

} // namespace beugung
