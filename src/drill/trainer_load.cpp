// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/trainer.h"

#include "data/load_index_file.h"
#include "ui/frm_haupt.h"
#include "ui/prompts.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace beugung {

// Lets the user pick an index file and loads its sets, with the outcome shown in the window title
// or an error box; start-up enters at loadCourse() when it already has a path.
void Trainer::load()
{
    const QString path = m_prompts.chooseFile(
        u"Index-Datei laden..."_s, m_programFolder + u"/*.ind"_s, u"Index-Dateien(*.ind)|*.ind"_s);
    if (path.isEmpty()) // the dialog's cancel ends the command silently
        return;
    loadCourse(path);
}

void Trainer::loadCourse(const QString &indexPath)
{
    const LoadResult result = beugung::loadIndexFile(indexPath, m_state.sets);
    // Made absolute so that the path noted with each question does not depend on the working
    // directory.
    m_coursePath = QFileInfo(indexPath).absoluteFilePath(); // a failed load keeps some of its sets
    if (result.failure) {
        m_prompts.showError(u"Fehler Nr.:"_s + QString::number(result.failure->number),
                            u"Fehler: "_s + result.failure->description + u'!');
        // The title keeps the word count of the last load that succeeded.
        return;
    }
    m_window.setWindowTitle(u"Vindo - Beugungstraining ("_s + QString::number(result.wordTotal) +
                            u" Vokabeln geladen)"_s);
}

} // namespace beugung
