// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_prompts.h"

#include "ui/open_file_dialog.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// The filter is written the Windows way, "description|pattern"; Qt wants "description (pattern)"
// and reads the patterns from the parentheses, so the description alone serves when it has them.
QString qtFilter(const QString &filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    const QString description = filter.left(bar);
    const QString pattern = filter.mid(bar + 1);
    return description.contains(u'(') ? description : description + u" ("_s + pattern + u')';
}

// The text names files and words from a course: plain text, set only once the box knows it, so
// no markup in it is ever parsed.
void setPlainText(QMessageBox &box, const QString &text)
{
    QString shown = text;
    shown.replace(u"\r\n"_s, u"\n"_s);
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
}

// A message box whose lines stay whole while they fit on the screen. Qt's box wraps its text at
// half the screen's width, which at a scale factor of 1.5 or 2 breaks the hint's lines.
class WholeLinesBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        // Polished and on its screen by now; Qt's own sizing follows and keeps this minimum.
        if (auto *label = findChild<QLabel *>(u"qt_msgbox_label"_s)) {
            const bool wrap = label->wordWrap();
            label->setWordWrap(false);
            const int whole = label->sizeHint().width();
            label->setWordWrap(wrap);
            const int besideText = sizeHint().width() - label->sizeHint().width();
            const int room = screen()->availableGeometry().width() - besideText;
            label->setMinimumWidth(std::max(0, std::min(whole, room)));
        }
        QMessageBox::showEvent(event);
    }
};

void showBox(QWidget *window, QMessageBox::Icon icon, const QString &title, const QString &text,
             bool wholeLines = false)
{
    std::unique_ptr<QMessageBox> box =
        wholeLines
            ? std::make_unique<WholeLinesBox>(icon, title, QString(), QMessageBox::Ok, window)
            : std::make_unique<QMessageBox>(icon, title, QString(), QMessageBox::Ok, window);
    setPlainText(*box, text);
    box->exec();
}

// An information box with "Abbrechen", modal to the application while it is up; Esc presses
// its button.
class QtWaitNote final : public WaitNote {
public:
    QtWaitNote(QWidget *window, const QString &title, const QString &text)
        : m_box(QMessageBox::Information, title, QString(), QMessageBox::Cancel, window)
    {
        setPlainText(m_box, text);
        m_box.setWindowModality(Qt::ApplicationModal);
        QObject::connect(&m_box, &QDialog::finished, &m_box, [this] { m_closed = true; });
        m_box.show();
    }

    bool pause(std::chrono::milliseconds pause) override
    {
        if (m_closed)
            return false;
        // An event loop of its own, so that QCoreApplication::exit() (a second signal) ends it.
        constexpr int paused = 1;
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, [&loop] { loop.exit(paused); });
        QObject::connect(&m_box, &QDialog::finished, &loop, [&loop] { loop.exit(0); });
        return loop.exec() == paused && !m_closed;
    }

private:
    QMessageBox m_box;
    bool m_closed = false;
};

} // namespace

QtPrompts::QtPrompts(QWidget *window, QString resultsFolder)
    : m_window(window), m_resultsFolder(std::move(resultsFolder))
{
}

QString QtPrompts::chooseFile(const QString &title, const QString &initialFile,
                              const QString &filter)
{
    const QFileInfo initial(initialFile);
    OpenFileDialog dialog(m_window, title, initial.absolutePath(), qtFilter(filter));
    dialog.setObjectName(u"dlgLoad"_s);
    dialog.selectFile(initial.fileName());
    if (!m_resultsFolder.isEmpty())
        dialog.addSidebarFolder(m_resultsFolder, u"Meine Ergebnisse"_s);
    dialog.exec();
    return dialog.chosenFile();
}

void QtPrompts::showError(const QString &title, const QString &text)
{
    showBox(m_window, QMessageBox::Critical, title, text);
}

void QtPrompts::showInformation(const QString &title, const QString &text)
{
    // The hint: three lines of a label, two tabs and a value each, read as a table.
    showBox(m_window, QMessageBox::Information, title, text, true);
}

std::unique_ptr<WaitNote> QtPrompts::showWaitNote(const QString &title, const QString &text)
{
    return std::make_unique<QtWaitNote>(m_window, title, text);
}

} // namespace beugung
