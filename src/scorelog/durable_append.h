// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>

#ifdef _WIN32
// MinGW has no uid_t; Windows names owners by SID, and a ForeignLink's `owner` stays 0 there.
using uid_t = unsigned int;
#endif

namespace beugung {

// Who holds a lock that an append waits for, as far as the system says (/proc/locks).
struct LockHolder {
    pid_t process = 0;  // 0: not known (another machine, another PID namespace)
    QByteArray command; // the process's name, when known
};

// How long an append waits for another program's lock on the file or on its folder: short tries
// without blocking until `bound` has passed. Two trainers ending together hold each other up for
// a few milliseconds; a hung program or a backup tool may hold a file for good.
struct LockWait {
    std::chrono::milliseconds bound = std::chrono::seconds(5);
    std::chrono::milliseconds pause = std::chrono::milliseconds(50);
    // Called after every failed try: passes about `pause` (a window keeps answering here) and
    // returns false to stop waiting at once. Empty: sleeps.
    std::function<bool(const LockHolder &holder, std::chrono::milliseconds pause)> whileWaiting;
};

// What the append takes from the system, as tests and the window replace it: the write that a
// full disk cuts short, two features that some file systems lack (anonymous temporary files: NFS,
// FUSE; hard links: FAT on a stick), and the wait for another program's lock.
struct FileSystemCalls {
    std::function<ssize_t(int fd, const void *data, size_t size)> write;
    bool anonymousTempFiles = true;
    bool hardLinks = true;
    LockWait lockWait;

    FileSystemCalls();
};

// Why an append failed. The file's old bytes are kept exactly unless restoreFailed says otherwise.
struct AppendFailure {
    enum class Kind {
        SystemError,     // `error` holds the errno of the call that failed
        NotARegularFile, // `fileType` holds the S_IFMT bits of what stands at the path
        DanglingLink,    // a symbolic link to `linkTarget`, which does not exist
        KeepsChanging,   // the file was removed or replaced again and again while we tried
        ForeignLink,     // a symbolic link to `linkTarget` that this user may not write through
        Locked,          // another program held the file or its folder locked past the bound
    };
    Kind kind = Kind::SystemError;
    int error = 0;
    mode_t fileType = 0;
    QByteArray linkTarget;
    // ForeignLink: the other user, and whether the link is theirs (else the file it leads to).
    uid_t owner = 0;
    bool linkIsForeign = false;
    LockHolder holder;             // Locked
    bool existingFileKept = false; // a file was there before, and its bytes are as they were
    bool restoreFailed = false;    // part of the row stayed at its end: it could not be cut back
};

// Appends `row` to the regular file at `path` in one write; when there is no file, creates it
// holding `heading` followed by `row`, so that it appears whole or not at all. Several processes
// may do this at once on one file and every row arrives once, the heading once at the top. Never
// opens anything but a regular file and never blocks on a FIFO. A write cut short is taken back,
// and a successful one is on the disk (fsync) before this returns.
// In a folder that others may write, nobody can steer the row elsewhere: a symbolic link is
// followed only when it (and every link after it) belongs to this user or to root and leads to a
// regular file of this user; the last step is opened without following links, relative to the
// folder found, and checked to be the file that was looked at. A file-size limit gives EFBIG, not
// the end of the process by SIGXFSZ. Another program's lock is waited for as `calls.lockWait` says.
std::optional<AppendFailure> appendDurably(const QByteArray &path, const QByteArray &heading,
                                           const QByteArray &row,
                                           const FileSystemCalls &calls = FileSystemCalls());

// The refusal the append would give for `path` because of a symbolic link there (see
// appendDurably), or nothing: no link, a link it follows, or nothing at the path at all.
std::optional<AppendFailure> refusedLinkAt(const QByteArray &path);

} // namespace beugung
