// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/durable_append.h"

#include <QStringBuilder>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// The system calls are used directly: QFile buffers, so a failed flush leaves part of a row in the
// file, and its resize() and remove() then fail without saying so. Nor does Qt offer O_TMPFILE,
// link() or flock().

FileSystemCalls::FileSystemCalls() : write(::write) {}

namespace {

// Tries before giving up on a file that keeps vanishing and reappearing under us.
constexpr int attemptLimit = 8;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// One try: finished, failed, or to be started again because the file appeared, vanished or was
// replaced meanwhile (another trainer created it first, say).
struct Attempt {
    enum class Result { Done, Failed, Retry };
    Result result = Result::Done;
    AppendFailure failure;
};

Attempt done()
{
    return {};
}

Attempt retry()
{
    return {Attempt::Result::Retry, {}};
}

Attempt failed(int error, bool existingFileKept = false)
{
    AppendFailure failure;
    failure.error = error;
    failure.existingFileKept = existingFileKept;
    return {Attempt::Result::Failed, failure};
}

// Writes all of `bytes`: one call unless the disk takes only part. Returns 0 or the errno;
// `written` counts what reached the file.
int writeWhole(const FileSystemCalls &calls, int fd, const QByteArray &bytes, qint64 &written)
{
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.constData() + written,
                                      static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        written += n;
    }
    return 0;
}

bool lockExclusive(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// Creating a file in place holds this lock on the folder until heading and row are written, and a
// trainer that finds the file empty waits for it, so no row lands above the heading. Always taken
// before the file's own lock.
// An invalid descriptor when the folder cannot be opened or locked: the file's lock still holds.
FileDescriptor lockFolderOf(const QByteArray &path)
{
    FileDescriptor fd(::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid() && !lockExclusive(fd.get()))
        return FileDescriptor();
    return fd;
}

// A new name in a folder lasts a crash only once the folder itself is on the disk.
void syncFolder(const QByteArray &folder)
{
    const FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// Cuts a file back to `oldSize` after `written` bytes of a failed append reached it. Leaves the
// file alone when someone else wrote to it meanwhile, which cutting would take away.
bool cutBack(int fd, off_t oldSize, qint64 written)
{
    if (written == 0)
        return true;
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_size != oldSize + written)
        return now.st_size == oldSize;
    if (::ftruncate(fd, oldSize) != 0)
        return false;
    ::fsync(fd);
    return true;
}

// Appends `row` to a locked file of `oldSize` bytes and makes it durable; a failed row is cut
// back off the file.
Attempt appendRow(int fd, off_t oldSize, const QByteArray &row, const FileSystemCalls &calls)
{
    qint64 written = 0;
    int error = writeWhole(calls, fd, row, written);
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
        written = row.size();
    }
    if (error == 0)
        return done();
    Attempt result = failed(error);
    result.failure.restoreFailed = !cutBack(fd, oldSize, written);
    result.failure.existingFileKept = !result.failure.restoreFailed;
    return result;
}

Attempt appendToExisting(const QByteArray &path, const QByteArray &row,
                         const FileSystemCalls &calls)
{
    // O_NONBLOCK: should a FIFO take the file's place after the look, the open must not wait for
    // a reader.
    const FileDescriptor fd(
        ::open(path.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENXIO)
            return retry(); // removed or replaced since the look; the next look says by what
        return failed(errno, true);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return failed(errno, true);
    if (!S_ISREG(st.st_mode))
        return retry();
    ::fcntl(fd.get(), F_SETFL, O_APPEND);

    // The lock keeps other trainers from writing between the size and our row, so a failed row can
    // be cut back. Without it (some network file systems refuse locks) the row is still one write.
    lockExclusive(fd.get());
    if (::fstat(fd.get(), &st) != 0)
        return failed(errno, true);
    FileDescriptor folderLock;
    if (st.st_size == 0 && st.st_nlink > 0) {
        // Empty: a trainer creating it in place may hold the folder's lock until its heading and
        // row are in. The file's lock is let go first, as the creator takes the folder's before
        // it. An empty file that nobody is writing gets only the row, like any existing one.
        ::flock(fd.get(), LOCK_UN);
        folderLock = lockFolderOf(path);
        lockExclusive(fd.get());
        if (::fstat(fd.get(), &st) != 0)
            return failed(errno, true);
    }
    if (st.st_nlink == 0)
        return retry(); // a trainer that could not finish creating it took it back while we waited
    return appendRow(fd.get(), st.st_size, row, calls);
}

int writeAndSync(const FileSystemCalls &calls, int fd, const QByteArray &bytes)
{
    qint64 written = 0;
    const int error = writeWhole(calls, fd, bytes, written);
    if (error != 0)
        return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// The file is written unnamed and linked into place whole. Empty when this file system has no
// unnamed files.
std::optional<Attempt> createUnnamedThenLink(const QByteArray &path, const QByteArray &bytes,
                                             const FileSystemCalls &calls)
{
    const QByteArray folder = folderOf(path);
    const FileDescriptor fd(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd.valid()) {
        // EISDIR: a kernel that predates O_TMPFILE sees a folder opened for writing.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return std::nullopt;
        return failed(errno);
    }
    if (const int error = writeAndSync(calls, fd.get(), bytes))
        return failed(error); // the unnamed file goes with its descriptor
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd.get());
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0) {
        syncFolder(folder);
        return done();
    }
    if (errno == EEXIST)
        return retry();  // another trainer was first: append to its file
    return std::nullopt; // no /proc, say: try a named temporary file
}

std::atomic<unsigned> temporaryNameCounter{0};

QByteArray temporaryNameBeside(const QByteArray &path)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    return folderOf(path) + "/." + name + '.' + QByteArray::number(::getpid()) + '-' +
           QByteArray::number(now.tv_nsec, 16) + '-' +
           QByteArray::number(temporaryNameCounter.fetch_add(1));
}

// The file is written under a hidden temporary name and hard-linked into place whole. Empty when
// this file system has no hard links. A crash in between leaves only the hidden name behind.
std::optional<Attempt> createNamedThenLink(const QByteArray &path, const QByteArray &bytes,
                                           const FileSystemCalls &calls)
{
    QByteArray temporary;
    int fd = -1;
    for (int i = 0; fd < 0 && i < attemptLimit; ++i) {
        temporary = temporaryNameBeside(path);
        fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    const FileDescriptor owned(fd);
    if (const int error = writeAndSync(calls, fd, bytes)) {
        ::unlink(temporary.constData());
        return failed(error);
    }
    const int linked = ::link(temporary.constData(), path.constData());
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked == 0) {
        syncFolder(folderOf(path));
        return done();
    }
    if (linkError == EEXIST)
        return retry();
    if (linkError == EPERM || linkError == EOPNOTSUPP || linkError == ENOSYS)
        return std::nullopt;
    return failed(linkError);
}

// For file systems without hard links: the file is created under its own name and written at
// once, with the folder locked, so a trainer that finds it empty meanwhile waits and then finds it
// whole or gone.
Attempt createInPlace(const QByteArray &path, const QByteArray &heading, const QByteArray &row,
                      const FileSystemCalls &calls)
{
    const FileDescriptor folderLock = lockFolderOf(path);
    const FileDescriptor fd(::open(
        path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid())
        return errno == EEXIST ? retry() : failed(errno);
    lockExclusive(fd.get());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        ::unlink(path.constData());
        return failed(errno);
    }
    if (st.st_size > 0) {
        // Someone wrote to it without the folder's lock (a trainer on a file system that refuses
        // locks): it is an existing file now.
        return appendRow(fd.get(), st.st_size, row, calls);
    }
    if (const int error = writeAndSync(calls, fd.get(), QByteArray(heading + row))) {
        ::unlink(path.constData()); // never leave an empty file or one without its heading
        return failed(error);
    }
    syncFolder(folderOf(path));
    return done();
}

Attempt createWhole(const QByteArray &path, const QByteArray &heading, const QByteArray &row,
                    const FileSystemCalls &calls)
{
    if (calls.anonymousTempFiles) {
        if (std::optional<Attempt> attempt =
                createUnnamedThenLink(path, QByteArray(heading + row), calls))
            return *attempt;
    }
    if (calls.hardLinks) {
        if (std::optional<Attempt> attempt =
                createNamedThenLink(path, QByteArray(heading + row), calls))
            return *attempt;
    }
    return createInPlace(path, heading, row, calls);
}

AppendFailure notRegularFile(mode_t mode)
{
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::NotARegularFile;
    failure.fileType = mode & S_IFMT;
    return failure;
}

AppendFailure danglingLink(const QByteArray &path)
{
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::DanglingLink;
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
    failure.linkTarget = length > 0 ? target.left(length) : QByteArray();
    return failure;
}

} // namespace

std::optional<AppendFailure> appendDurably(const QByteArray &path, const QByteArray &heading,
                                           const QByteArray &row, const FileSystemCalls &calls)
{
    for (int attempt = 0; attempt < attemptLimit; ++attempt) {
        Attempt result;
        struct stat st {};
        if (::stat(path.constData(), &st) == 0) {
            // Looked at before opening: opening a device or a FIFO can block or act on it.
            if (!S_ISREG(st.st_mode))
                return notRegularFile(st.st_mode);
            result = appendToExisting(path, row, calls);
        } else if (errno == ENOENT) {
            struct stat link {};
            if (::lstat(path.constData(), &link) == 0) {
                if (S_ISLNK(link.st_mode))
                    return danglingLink(path);
                continue; // it appeared since the look
            }
            result = createWhole(path, heading, row, calls);
        } else {
            return failed(errno).failure;
        }
        if (result.result == Attempt::Result::Done)
            return std::nullopt;
        if (result.result == Attempt::Result::Failed)
            return result.failure;
    }
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::KeepsChanging;
    return failure;
}
