// SPDX-License-Identifier: GPL-3.0-or-later
// The open-file dialog of the Load command, answered with real keys: Enter on a pattern (the
// pre-filled "*.ind" or a typed one) sets the filter and keeps the dialog open; a typed name with
// quotes comes back whole; Esc is the cancel.
#include "support/temp_files.h"
#include "ui/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Runs `answer` on the dialog once it is open and shown. A dialog it leaves open, as a failed
// ASSERT does, is cancelled, so the test fails rather than hangs.
void whenDialogOpens(const std::function<void(QFileDialog *, QLineEdit *)> &answer)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog, dialog->findChild<QLineEdit *>(u"fileNameEdit"_s));
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

void typeName(QLineEdit *nameField, const QString &name)
{
    nameField->selectAll();
    QTest::keyClicks(nameField, name);
    QTest::keyClick(nameField, Qt::Key_Return);
}

class LoadDialog : public ::testing::Test {
protected:
    TempFolder folder;
    QWidget window;
    QtPrompts prompts{&window};

    QString choose()
    {
        return prompts.chooseFile(u"Index-Datei laden..."_s, folder.filePath(u"*.ind"_s),
                                  u"Index-Dateien (*.ind)|*.ind"_s);
    }
};

TEST_F(LoadDialog, EnterOnAPatternSetsTheFilterAndKeepsTheDialogOpen)
{
    folder.write(u"kurs.ind"_s, "x");
    bool stillOpen = false;
    QString filterAfterPrefilled, filterAfterTyped, nameAfterTyped;
    whenDialogOpens([&](QFileDialog *dialog, QLineEdit *nameField) {
        ASSERT_NE(nameField, nullptr);
        EXPECT_EQ(nameField->text(), u"*.ind"_s) << "the dialog starts with the pattern";
        QTest::keyClick(nameField, Qt::Key_Return);
        filterAfterPrefilled = dialog->selectedNameFilter();
        typeName(nameField, u"*.txt"_s);
        filterAfterTyped = dialog->selectedNameFilter();
        nameAfterTyped = nameField->text();
        stillOpen = dialog->isVisible() && dialog->result() != QDialog::Accepted;
        QTest::keyClick(nameField, Qt::Key_Escape);
    });
    EXPECT_EQ(choose(), QString()) << "Esc cancels; no pattern came back as a file";
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(filterAfterPrefilled, u"Index-Dateien (*.ind)"_s);
    EXPECT_EQ(filterAfterTyped, u"*.txt"_s);
    EXPECT_EQ(nameAfterTyped, u"*.txt"_s);
}

TEST_F(LoadDialog, AltLetterNeverTypesIntoTheNameField)
{
    // The held Alt+L that opened the dialog goes on repeating into it; Enter then still applies
    // the pre-filled pattern rather than naming a file "lllll".
    QString nameAfterAltL, nameAfterAltN;
    bool stillOpen = false;
    whenDialogOpens([&](QFileDialog *dialog, QLineEdit *nameField) {
        ASSERT_NE(nameField, nullptr);
        for (int repeat = 0; repeat < 5; ++repeat) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::AltModifier, u"l"_s, repeat > 0);
            QApplication::sendEvent(nameField, &press);
        }
        // Alt let go before the L: the L repeats on as a plain letter.
        for (int repeat = 0; repeat < 3; ++repeat) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, u"l"_s, true);
            QApplication::sendEvent(nameField, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_L, Qt::AltModifier, u"l"_s);
        QApplication::sendEvent(nameField, &release);
        nameAfterAltL = nameField->text();
        QTest::keyClick(nameField, Qt::Key_N, Qt::AltModifier);
        nameAfterAltN = nameField->text();
        QTest::keyClick(nameField, Qt::Key_Return);
        stillOpen = dialog->isVisible() && dialog->result() != QDialog::Accepted;
    });
    EXPECT_EQ(choose(), QString());
    EXPECT_EQ(nameAfterAltL, u"*.ind"_s);
    EXPECT_EQ(nameAfterAltN, u"*.ind"_s) << "a single Alt+letter typed too";
    EXPECT_TRUE(stillOpen) << "Enter on the kept pattern closed the dialog";
}

TEST_F(LoadDialog, ALetterHeldInTheNameFieldStillRepeats)
{
    QString name;
    whenDialogOpens([&](QFileDialog *, QLineEdit *nameField) {
        ASSERT_NE(nameField, nullptr);
        nameField->clear();
        for (int repeat = 0; repeat < 3; ++repeat) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s, repeat > 0);
            QApplication::sendEvent(nameField, &press);
        }
        name = nameField->text();
    });
    EXPECT_EQ(choose(), QString());
    EXPECT_EQ(name, u"aaa"_s);
}

TEST_F(LoadDialog, AltGrStillTypesIntoTheNameField)
{
    // On Windows AltGr arrives as Ctrl+Alt and types characters such as "@".
    QString name;
    whenDialogOpens([&](QFileDialog *, QLineEdit *nameField) {
        ASSERT_NE(nameField, nullptr);
        nameField->clear();
        QTest::keyClick(nameField, Qt::Key_At, Qt::AltModifier | Qt::ControlModifier);
        name = nameField->text();
    });
    EXPECT_EQ(choose(), QString());
    EXPECT_EQ(name, u"@"_s);
}

TEST_F(LoadDialog, ATypedNameWithQuotesComesBackWhole)
{
    const QString course = folder.write(u"Kurs \"neu\".ind"_s, "x");
    whenDialogOpens([&](QFileDialog *, QLineEdit *nameField) {
        ASSERT_NE(nameField, nullptr);
        typeName(nameField, u"Kurs \"neu\".ind"_s);
    });
    EXPECT_EQ(choose(), course);
}

TEST_F(LoadDialog, APlainTypedNameThatDoesNotExistComesBackForTheLoadToReport)
{
    whenDialogOpens([&](QFileDialog *, QLineEdit *nameField) {
        ASSERT_NE(nameField, nullptr);
        typeName(nameField, u"gibt-es-nicht.ind"_s);
    });
    EXPECT_EQ(choose(), folder.filePath(u"gibt-es-nicht.ind"_s));
}

} // namespace
