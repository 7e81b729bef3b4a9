// SPDX-License-Identifier: GPL-3.0-or-later
// Text from course files and from the user is shown as written: every label of the window and
// every message box is plain text, so a nominative such as <img src="/dev/zero"> is a word, never
// markup that Qt would render (and follow to a file).
#include "support/trainer_harness.h"
#include "ui/qt_prompts.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QByteArray aEndings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});

// Markup that Qt's automatic text format would take for rich text: the first one underlines, the
// second one makes Qt read /dev/zero until memory runs out.
const char *const hostileTexts[] = {"<u>rosa</u>", "<img src=\"/dev/zero\">"};

TEST(PlainText, EveryLabelOfTheWindowIsPlainText)
{
    frmHaupt window;
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 12);
    for (const QLabel *label : labels)
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

class HostileNominative : public ::testing::TestWithParam<const char *> {};

TEST_P(HostileNominative, TheQuestionAndTheHintShowItAsWritten)
{
    TrainerHarness t;
    // Checked first, so a regression fails here rather than reading /dev/zero below.
    ASSERT_EQ(t.window.lblAufgabe->textFormat(), Qt::PlainText);
    const QString nominative = QString::fromUtf8(GetParam());
    t.folder.write(u"a.txt"_s, aEndings);
    t.folder.write(u"w.txt"_s, nominative.toUtf8() + ",ros,f\r\n");
    t.start(t.folder.write(u"k.ind"_s, crlfLines({"a.txt,<b>a-Deklination</b>,w.txt"})));
    t.random.values = {0.5f, 0.35f}; // case 4 of 10: Akkusativ Singular
    t.key(Qt::Key_F5);
    EXPECT_EQ(t.window.lblAufgabe->text(), nominative + u" im Akkusativ Singular!"_s);
    EXPECT_EQ(t.window.lblAufgabe->textFormat(), Qt::PlainText);
    t.key(Qt::Key_T, Qt::AltModifier);
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_TRUE(t.prompts.boxes[0].text.contains(nominative)) << "the hint shows it unescaped";
    EXPECT_TRUE(t.prompts.boxes[0].text.contains(u"<b>a-Deklination</b>"_s));
}

INSTANTIATE_TEST_SUITE_P(Markup, HostileNominative, ::testing::ValuesIn(hostileTexts));

// Runs `inspect` on the next message box once it is open, then closes it.
void whenBoxOpens(const std::function<void(QMessageBox *)> &inspect)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        inspect(box);
        box->accept();
    });
    poll->start();
}

struct BoxKind {
    const char *name;
    void (Prompts::*show)(const QString &, const QString &);
};

const BoxKind boxKinds[] = {{"error", &Prompts::showError},
                            {"information", &Prompts::showInformation}};

TEST(PlainText, MessageBoxesShowFileTextAsWritten)
{
    QWidget window;
    QtPrompts prompts(&window);
    // <u> first: a box that took markup fails here, before it is ever shown the <img>.
    for (const char *hostile : hostileTexts) {
        for (const BoxKind &kind : boxKinds) {
            SCOPED_TRACE(std::string(kind.name) + " " + hostile);
            const QString text = u"Fehler: Datei "_s + QString::fromUtf8(hostile) + u"!"_s;
            Qt::TextFormat format = Qt::AutoText;
            QString shown;
            whenBoxOpens([&](QMessageBox *box) {
                format = box->textFormat();
                if (auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s))
                    shown = label->textFormat() == Qt::PlainText ? label->text() : QString();
            });
            (prompts.*kind.show)(u"Fehler Nr.:53"_s, text);
            ASSERT_EQ(format, Qt::PlainText);
            EXPECT_EQ(shown, text);
        }
    }
}

} // namespace
