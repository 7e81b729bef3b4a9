// SPDX-License-Identifier: GPL-3.0-or-later
// One QApplication for every test of a binary; widget tests run on the offscreen platform.
#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
    // The offscreen platform of Qt for Windows has no fonts but those of QT_QPA_FONTDIR, and
    // knows them by their own names, without fontconfig's aliases: Arial's metric twin there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", BEUGUNG_TEST_FONT_DIR);
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
