// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/open_file_dialog.h"

#include "ui/key_repeat_guard.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// The patterns of a filter entry: "Index-Dateien (*.ind)" has "*.ind", a bare "*.ind" itself.
QString patternsOf(const QString &filter)
{
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open)
        return filter.trimmed();
    return filter.mid(open + 1, close - open - 1).trimmed();
}

} // namespace

OpenFileDialog::OpenFileDialog(QWidget *parent, const QString &title, const QString &folder,
                               const QString &filter)
    : QFileDialog(parent, title, folder, filter)
{
    setOption(QFileDialog::DontUseNativeDialog);
    // A typed name that does not exist comes back too, so the Load command reports it itself.
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    m_nameField = findChild<QLineEdit *>(u"fileNameEdit"_s);
    if (m_nameField)
        m_nameField->installEventFilter(this);
    // The filter sees X's auto-repeat marked, whatever the load; over the trainer's window, that
    // window's guard does it and keeps the dialog's keys in line with the window's.
    KeyRepeatGuard::guard(this);
}

bool OpenFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_nameField)
        return QFileDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->isAutoRepeat())
            return !m_pressedKeys.contains(key->key());
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        // Alt+letter is an access key, never text; Ctrl+Alt is AltGr on Windows, which types.
        if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
            !key->text().isEmpty())
            return true;
        m_pressedKeys.insert(key->key());
    } else if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            m_pressedKeys.remove(key->key());
    }
    return QFileDialog::eventFilter(watched, event);
}

QString OpenFileDialog::chosenFile() const
{
    if (result() != QDialog::Accepted)
        return QString();
    if (!m_typedFile.isEmpty())
        return m_typedFile;
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

void OpenFileDialog::accept()
{
    // The name field's own text: selectedFiles() has already split a name with quotes.
    const auto *nameField = findChild<QLineEdit *>(u"fileNameEdit"_s);
    const QString typed = nameField ? nameField->text() : QString();
    if (typed.contains(u'*') || typed.contains(u'?')) {
        usePattern(typed);
        return;
    }
    if (typed.contains(u'"')) {
        const QString path = QDir::cleanPath(directory().absoluteFilePath(typed));
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            return;
        }
        m_typedFile = path;
        QDialog::accept();
        return;
    }
    m_typedFile.clear();
    QFileDialog::accept();
}

void OpenFileDialog::usePattern(const QString &typed)
{
    const QFileInfo pattern(directory().absoluteFilePath(typed));
    if (pattern.absolutePath() != directory().absolutePath() && pattern.dir().exists())
        setDirectory(pattern.absolutePath());
    const QString patterns = pattern.fileName();
    QStringList filters = nameFilters();
    const auto known = std::find_if(filters.cbegin(), filters.cend(), [&](const QString &filter) {
        return patternsOf(filter) == patterns;
    });
    if (known != filters.cend()) {
        selectNameFilter(*known);
        return;
    }
    filters.append(patterns);
    setNameFilters(filters);
    selectNameFilter(patterns);
}

void OpenFileDialog::addSidebarFolder(const QString &folder, const QString &label)
{
    m_labelledUrl = QUrl::fromLocalFile(folder);
    m_label = label;
    QList<QUrl> urls = sidebarUrls();
    if (!urls.contains(m_labelledUrl))
        urls.append(m_labelledUrl);
    setSidebarUrls(urls);
    // The side bar names a folder by its file name and renames it whenever the folder changes.
    auto *sidebar = findChild<QListView *>(u"sidebar"_s);
    if (!sidebar || !sidebar->model())
        return;
    connect(sidebar->model(), &QAbstractItemModel::dataChanged, this,
            &OpenFileDialog::labelSidebarFolder);
    labelSidebarFolder();
    // Wide enough for the whole name: the side bar is narrow by default.
    sidebar->setMinimumWidth(
        std::max(sidebar->minimumWidth(), sidebar->fontMetrics().horizontalAdvance(label) +
                                              sidebar->iconSize().width() + 40));
}

void OpenFileDialog::labelSidebarFolder()
{
    auto *sidebar = findChild<QListView *>(u"sidebar"_s);
    QAbstractItemModel *model = sidebar ? sidebar->model() : nullptr;
    if (!model)
        return;
    constexpr int urlRole = Qt::UserRole + 1; // the side bar's role for a row's folder
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(urlRole).toUrl() == m_labelledUrl &&
            index.data(Qt::DisplayRole).toString() != m_label)
            model->setData(index, m_label, Qt::DisplayRole);
    }
}

} // namespace beugung
