// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// One run of a built tool: its exit code and both outputs.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolRun
runTool(const QString &program, const QStringList &arguments, const QString &workingFolder = {},
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not finish normally";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
#ifdef Q_OS_WIN
    // A Windows console program ends its lines with CR LF; the tests compare lines.
    run.out.replace("\r\n", "\n");
    run.err.replace("\r\n", "\n");
#endif
    return run;
}

// A copy of a built tool in `folder`/`subfolder`, so what it finds beside itself is the test's.
inline QString copyTool(const QString &program, const QString &folder, const QString &subfolder)
{
    const QString target = folder + u'/' + subfolder;
    QDir().mkpath(target);
    const QString copy = target + u'/' + QFileInfo(program).fileName();
    if (!QFile::copy(program, copy))
        ADD_FAILURE() << "cannot copy " << program.toStdString();
    return copy;
}
