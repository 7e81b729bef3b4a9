// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/open_file_dialog.h"

#include <QDir>
#include <QLineEdit>

using namespace Qt::StringLiterals;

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
