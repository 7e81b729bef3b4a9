// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <functional>
#include <optional>
#include <sys/types.h>

// The system calls that tests replace: the write that a full disk cuts short, and two features
// that some file systems lack (anonymous temporary files: NFS, FUSE; hard links: FAT on a stick).
struct FileSystemCalls {
    std::function<ssize_t(int fd, const void *data, size_t size)> write;
    bool anonymousTempFiles = true;
    bool hardLinks = true;

    FileSystemCalls();
};

// Why an append failed. The file's old bytes are kept exactly unless restoreFailed says otherwise.
struct AppendFailure {
    enum class Kind {
        SystemError,     // `error` holds the errno of the call that failed
        NotARegularFile, // `fileType` holds the S_IFMT bits of what stands at the path
        DanglingLink,    // a symbolic link to `linkTarget`, which does not exist
        KeepsChanging,   // the file was removed or replaced again and again while we tried
    };
    Kind kind = Kind::SystemError;
    int error = 0;
    mode_t fileType = 0;
    QByteArray linkTarget;
    bool existingFileKept = false; // a file was there before, and its bytes are as they were
    bool restoreFailed = false;    // part of the row stayed at its end: it could not be cut back
};

// Appends `row` to the regular file at `path` in one write; when there is no file, creates it
// holding `heading` followed by `row`, so that it appears whole or not at all. Several processes
// may do this at once on one file and every row arrives once, the heading once at the top. Never
// opens anything but a regular file and never blocks on a FIFO. A write cut short is taken back,
// and a successful one is on the disk (fsync) before this returns.
std::optional<AppendFailure> appendDurably(const QByteArray &path, const QByteArray &heading,
                                           const QByteArray &row,
                                           const FileSystemCalls &calls = FileSystemCalls());
