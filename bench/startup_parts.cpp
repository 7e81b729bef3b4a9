// SPDX-License-Identifier: GPL-3.0-or-later
// Where the trainer's start-up spends its time before the file dialog, part by part: the German
// translator, the two font faces the window asks for (with fontconfig's fallback where a face is
// missing) and the construction of the window. Each part once, in the order main() meets it, in
// milliseconds; run on the platform the environment names (make bench: offscreen).
#include "ui/frm_haupt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

template <typename Part> void measure(const char *name, Part part)
{
    QElapsedTimer timer;
    timer.start();
    part();
    std::printf("startup part: %s: %.2f ms\n", name,
                static_cast<double>(timer.nsecsElapsed()) / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer whole;
    whole.start();
    QApplication app(argc, argv);
    std::printf("startup part: QApplication: %.2f ms\n",
                static_cast<double>(whole.nsecsElapsed()) / 1e6);
    QTranslator qtGerman;
    measure("translator", [&qtGerman] {
        if (qtGerman.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&qtGerman);
    });
    // QFontInfo resolves the face, as the first layout of the window would.
    for (const QString &family : {u"Arial"_s, u"Lucida Handwriting"_s}) {
        measure(family == u"Arial"_s ? "font Arial" : "font Lucida Handwriting", [&family] {
            std::printf("  (%s resolves to %s)\n", qPrintable(family),
                        qPrintable(QFontInfo(QFont(family)).family()));
        });
    }
    measure("window construction", [] { frmHaupt window; });
    return 0;
}
