// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialog lists the folder of the pupil's results (score log, answers, repeat course) in
// its side bar under a German name, and keeps that name while the folder changes.
#include "ui/open_file_dialog.h"

#include "support/temp_files.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

QStringList sidebarEntries(const OpenFileDialog &dialog, const QUrl &url)
{
    QStringList labels;
    const auto *sidebar = dialog.findChild<QListView *>(u"sidebar"_s);
    if (!sidebar)
        return labels;
    const QAbstractItemModel *model = sidebar->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(Qt::UserRole + 1).toUrl() == url)
            labels << index.data(Qt::DisplayRole).toString();
    }
    return labels;
}

TEST(ResultsSidebar, TheResultsFolderIsListedAsMeineErgebnisse)
{
    TempFolder program;
    TempFolder results;
    OpenFileDialog dialog(nullptr, u"Index-Datei laden..."_s, program.path(),
                          u"Index-Dateien(*.ind)"_s);
    const QList<QUrl> before = dialog.sidebarUrls();
    dialog.addSidebarFolder(results.path(), u"Meine Ergebnisse"_s);
    const QUrl url = QUrl::fromLocalFile(results.path());
    EXPECT_EQ(dialog.sidebarUrls().size(), before.size() + 1);
    EXPECT_EQ(sidebarEntries(dialog, url), QStringList{u"Meine Ergebnisse"_s});

    // The folder changes while the dialog is open (the trainer's own files appear in it, the
    // pupil looks into it): the entry keeps its name.
    dialog.show();
    dialog.setDirectory(results.path());
    results.write(u"Wiederholung.ind"_s, "x\r\n");
    QTest::qWait(300);
    dialog.setDirectory(program.path());
    QTest::qWait(100);
    EXPECT_EQ(sidebarEntries(dialog, url), QStringList{u"Meine Ergebnisse"_s});
    dialog.reject();
}

} // namespace
