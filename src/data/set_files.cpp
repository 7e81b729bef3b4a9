// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/set_files.h"

namespace beugung {

QString resolveSetFilePath(const QDir &indexFolder, const QString &written)
{
    return resolveSetFilePath(indexFolder.absolutePath(), written);
}

QString resolveSetFilePath(const QString &indexFolderPath, const QString &written)
{
    QString path = written;
    path.replace(u'\\', u'/');
    // Qt counts ":name" as absolute (its resource paths); on disk it is an ordinary file name.
    const bool absolute = !path.startsWith(u':') && QDir::isAbsolutePath(path);
    return absolute ? path : indexFolderPath + u'/' + path;
}

} // namespace beugung
