// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/german_qt_translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace beugung {

// Tries Qt's translation folder first and the program's own second; the first file that loads is
// installed. If neither loads, the translator is deleted at once instead of lingering as a child
// of app.
bool installGermanQtTranslator(QCoreApplication &app)
{
    auto *qtGerman = new QTranslator(&app); // lives and goes with the application
    if (qtGerman->load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        qtGerman->load(u"qtbase_de"_s, QCoreApplication::applicationDirPath() + u"/translations"_s))
        return QCoreApplication::installTranslator(qtGerman);
    delete qtGerman;
    return false;
}

} // namespace beugung
