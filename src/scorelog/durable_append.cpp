// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/durable_append.h"
#include "scorelog/append_attempt.h"
#include "scorelog/file_size_signal_held.h"

#include <QList>
#include <QStringBuilder>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <variant>

namespace beugung {

// The system calls are used directly: QFile buffers, so a failed flush leaves part of a row in the
// file, and its resize() and remove() then fail without saying so. Nor does Qt offer O_TMPFILE,
// linkat(), openat() or flock().

FileSystemCalls::FileSystemCalls() : write(::write) {}

namespace {

// Tries before giving up on a file that keeps vanishing and reappearing under us.
constexpr int attemptLimit = 8;
// Links followed one after the other before the chain counts as a loop, as the kernel counts.
constexpr int linkLimit = 40;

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

// The one deadline of an append's waits for locks, and what passes the time meanwhile.
class LockWaiter {
public:
    explicit LockWaiter(const LockWait &wait)
        : m_wait(wait), m_deadline(std::chrono::steady_clock::now() + wait.bound)
    {
    }

    enum class Result { Locked, NoLocks, HeldByOther };

    // An exclusive lock on `fd`, tried without blocking until the deadline or until the one who
    // waits gives up. NoLocks: this file system refuses locks; the row is still one write.
    Result lockExclusive(int fd, LockHolder &holder)
    {
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return Result::Locked;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return Result::NoLocks;
            const auto left = m_deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) {
                holder = holderOf(fd);
                return Result::HeldByOther;
            }
            // Short at first: a trainer writing its row lets go within milliseconds.
            const auto pause =
                std::min<std::chrono::steady_clock::duration>({m_step, m_wait.pause, left});
            m_step = std::min<std::chrono::steady_clock::duration>(m_step * 2, m_wait.pause);
            if (!m_wait.whileWaiting) {
                std::this_thread::sleep_for(pause);
                continue;
            }
            holder = holderOf(fd);
            if (!m_wait.whileWaiting(holder, std::chrono::ceil<std::chrono::milliseconds>(pause)))
                return Result::HeldByOther;
        }
    }

private:
    const LockWait &m_wait;
    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::steady_clock::duration m_step = std::chrono::milliseconds(1);

    static LockHolder holderOf(int fd);
};

QByteArray readSmallFile(const char *path, qsizetype limit)
{
    const FileDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC));
    QByteArray bytes;
    if (!fd.valid())
        return bytes;
    char buffer[4096];
    ssize_t n;
    while (bytes.size() < limit &&
           ((n = ::read(fd.get(), buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
        bytes.append(buffer, std::max<ssize_t>(n, 0));
    return bytes;
}

// The name of `process`. The kernel keeps only its first 15 bytes ("beugungstrainin" for a
// second trainer); then the name of the program file it was cut from stands in.
QByteArray processName(pid_t process)
{
    constexpr qsizetype kernelNameLimit = 15;
    const QByteArray folder = "/proc/" + QByteArray::number(process);
    const QByteArray name = readSmallFile(QByteArray(folder + "/comm").constData(), 64).trimmed();
    if (name.size() < kernelNameLimit)
        return name;
    const QByteArray commandLine = readSmallFile(QByteArray(folder + "/cmdline").constData(), 4096);
    const QByteArray program = commandLine.left(commandLine.indexOf('\0'));
    const QByteArray programName = program.mid(program.lastIndexOf('/') + 1);
    return programName.startsWith(name) ? programName : name;
}

// The first holder of a lock on `fd`'s file that /proc/locks lists, in lines such as
// "1: FLOCK  ADVISORY  WRITE 4711 fd:01:1234 0 EOF"; waiters ("->") are skipped.
LockHolder LockWaiter::holderOf(int fd)
{
    LockHolder holder;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return holder;
    const QByteArray file = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(quint64(st.st_ino));
    for (const QByteArray &line : readSmallFile("/proc/locks", qsizetype(1) << 20).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] == "->" || fields[5] != file)
            continue;
        holder.process = std::max(0, fields[4].toInt());
        if (holder.process > 0)
            holder.command = processName(holder.process);
        break;
    }
    return holder;
}

AppendFailure heldByOther(const LockHolder &holder, bool existingFileKept)
{
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::Locked;
    failure.holder = holder;
    failure.existingFileKept = existingFileKept;
    return failure;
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

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray nameIn(const QByteArray &path)
{
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    return name.isEmpty() ? QByteArrayLiteral(".") : name;
}

// A folder to work relative to; a folder that may be entered but not read still serves, only
// its lock and its fsync are then out of reach.
FileDescriptor openFolder(int base, const QByteArray &folder)
{
    FileDescriptor fd(::openat(base, folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() && errno == EACCES)
        fd = FileDescriptor(::openat(base, folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return fd;
}

// Where the row goes: `name` in `folder`, as found after the links at the path were followed.
struct Place {
    FileDescriptor folder;
    QByteArray name;
    QByteArray shownPath; // for messages: the path as the links lead to it
    bool exists = false;
    struct stat st {}; // what stood there when looked at, when it exists
    int linksFollowed = 0;
};

// Creating a file in place holds this lock on the folder until heading and row are written, and a
// trainer that finds the file empty waits for it, so no row lands above the heading. Always taken
// before the file's own lock. Its own open file, so threads and processes exclude each other.
// An invalid descriptor when the folder cannot be read or locks are refused: the file's lock
// still holds.
std::variant<FileDescriptor, AppendFailure> lockFolder(const Place &place, LockWaiter &waiter,
                                                       bool existingFileKept)
{
    FileDescriptor fd(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return FileDescriptor();
    LockHolder holder;
    switch (waiter.lockExclusive(fd.get(), holder)) {
    case LockWaiter::Result::Locked:
        return fd;
    case LockWaiter::Result::NoLocks:
        return FileDescriptor();
    case LockWaiter::Result::HeldByOther:
        break;
    }
    return heldByOther(holder, existingFileKept);
}

// A new name in a folder lasts a crash only once the folder itself is on the disk.
void syncFolder(const Place &place)
{
    const FileDescriptor fd(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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

Attempt appendToExisting(const Place &place, const QByteArray &row, const FileSystemCalls &calls,
                         LockWaiter &waiter)
{
    // O_NONBLOCK: should a FIFO take the file's place after the look, the open must not wait for
    // a reader. O_NOFOLLOW: nor may a link planted since the look lead elsewhere.
    const FileDescriptor fd(
        ::openat(place.folder.get(), place.name.constData(),
                 O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENXIO || errno == ELOOP)
            return retry(); // removed or replaced since the look; the next look says by what
        return failed(errno, true);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return failed(errno, true);
    if (!S_ISREG(st.st_mode) || st.st_dev != place.st.st_dev || st.st_ino != place.st.st_ino)
        return retry();
    ::fcntl(fd.get(), F_SETFL, O_APPEND);

    // The lock keeps other trainers from writing between the size and our row, so a failed row can
    // be cut back. Without it (some network file systems refuse locks) the row is still one write.
    LockHolder holder;
    if (waiter.lockExclusive(fd.get(), holder) == LockWaiter::Result::HeldByOther)
        return failedWith(heldByOther(holder, true));
    if (::fstat(fd.get(), &st) != 0)
        return failed(errno, true);
    FileDescriptor folderLock;
    if (st.st_size == 0 && st.st_nlink > 0) {
        // Empty: a trainer creating it in place may hold the folder's lock until its heading and
        // row are in. The file's lock is let go first, as the creator takes the folder's before
        // it. An empty file that nobody is writing gets only the row, like any existing one.
        ::flock(fd.get(), LOCK_UN);
        auto locked = lockFolder(place, waiter, true);
        if (auto *failure = std::get_if<AppendFailure>(&locked))
            return failedWith(std::move(*failure));
        folderLock = std::move(std::get<FileDescriptor>(locked));
        if (waiter.lockExclusive(fd.get(), holder) == LockWaiter::Result::HeldByOther)
            return failedWith(heldByOther(holder, true));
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
std::optional<Attempt> createUnnamedThenLink(const Place &place, const QByteArray &bytes,
                                             const FileSystemCalls &calls)
{
    const FileDescriptor fd(
        ::openat(place.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd.valid()) {
        // EISDIR: a kernel that predates O_TMPFILE sees a folder opened for writing.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return std::nullopt;
        return failed(errno);
    }
    if (const int error = writeAndSync(calls, fd.get(), bytes))
        return failed(error); // the unnamed file goes with its descriptor
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd.get());
    // The new name is made, never followed: a link planted there meanwhile gives EEXIST.
    if (::linkat(AT_FDCWD, self.constData(), place.folder.get(), place.name.constData(),
                 AT_SYMLINK_FOLLOW) == 0) {
        syncFolder(place);
        return done();
    }
    if (errno == EEXIST)
        return retry();  // another trainer was first: append to its file
    return std::nullopt; // no /proc, say: try a named temporary file
}

std::atomic<unsigned> temporaryNameCounter{0};

QByteArray temporaryNameFor(const QByteArray &name)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return "." + name + '.' + QByteArray::number(::getpid()) + '-' +
           QByteArray::number(now.tv_nsec, 16) + '-' +
           QByteArray::number(temporaryNameCounter.fetch_add(1));
}

// The file is written under a hidden temporary name and hard-linked into place whole. Empty when
// this file system has no hard links. A crash in between leaves only the hidden name behind.
// O_EXCL never follows a link, so a name planted in the folder is skipped, not written through.
std::optional<Attempt> createNamedThenLink(const Place &place, const QByteArray &bytes,
                                           const FileSystemCalls &calls)
{
    const int folder = place.folder.get();
    QByteArray temporary;
    int fd = -1;
    for (int i = 0; fd < 0 && i < attemptLimit; ++i) {
        temporary = temporaryNameFor(place.name);
        fd = ::openat(folder, temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    const FileDescriptor owned(fd);
    if (const int error = writeAndSync(calls, fd, bytes)) {
        ::unlinkat(folder, temporary.constData(), 0);
        return failed(error);
    }
    const int linked = ::linkat(folder, temporary.constData(), folder, place.name.constData(), 0);
    const int linkError = errno;
    ::unlinkat(folder, temporary.constData(), 0);
    if (linked == 0) {
        syncFolder(place);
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
Attempt createInPlace(const Place &place, const QByteArray &heading, const QByteArray &row,
                      const FileSystemCalls &calls, LockWaiter &waiter)
{
    auto locked = lockFolder(place, waiter, false);
    if (auto *failure = std::get_if<AppendFailure>(&locked))
        return failedWith(std::move(*failure));
    const FileDescriptor folderLock = std::move(std::get<FileDescriptor>(locked));
    const int folder = place.folder.get();
    const char *name = place.name.constData();
    const FileDescriptor fd(::openat(
        folder, name, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid())
        return errno == EEXIST ? retry() : failed(errno);
    LockHolder holder;
    if (waiter.lockExclusive(fd.get(), holder) == LockWaiter::Result::HeldByOther) {
        // Only a program that ignores the folder's lock holds a file this new for long; the
        // empty file goes, as after any failure here.
        ::unlinkat(folder, name, 0);
        return failedWith(heldByOther(holder, false));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        ::unlinkat(folder, name, 0);
        return failed(errno);
    }
    if (st.st_size > 0) {
        // Someone wrote to it without the folder's lock (a trainer on a file system that refuses
        // locks): it is an existing file now.
        return appendRow(fd.get(), st.st_size, row, calls);
    }
    if (const int error = writeAndSync(calls, fd.get(), QByteArray(heading + row))) {
        ::unlinkat(folder, name, 0); // never leave an empty file or one without its heading
        return failed(error);
    }
    syncFolder(place);
    return done();
}

Attempt createWhole(const Place &place, const QByteArray &heading, const QByteArray &row,
                    const FileSystemCalls &calls, LockWaiter &waiter)
{
    if (calls.anonymousTempFiles) {
        if (std::optional<Attempt> attempt =
                createUnnamedThenLink(place, QByteArray(heading + row), calls))
            return *attempt;
    }
    if (calls.hardLinks) {
        if (std::optional<Attempt> attempt =
                createNamedThenLink(place, QByteArray(heading + row), calls))
            return *attempt;
    }
    return createInPlace(place, heading, row, calls, waiter);
}

AppendFailure notRegularFile(mode_t mode)
{
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::NotARegularFile;
    failure.fileType = mode & S_IFMT;
    return failure;
}

AppendFailure danglingLink(const QByteArray &target)
{
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::DanglingLink;
    failure.linkTarget = target;
    return failure;
}

AppendFailure foreignLink(const QByteArray &target, uid_t owner, bool linkIsForeign,
                          bool existingFileKept)
{
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::ForeignLink;
    failure.linkTarget = target;
    failure.owner = owner;
    failure.linkIsForeign = linkIsForeign;
    failure.existingFileKept = existingFileKept;
    return failure;
}

// The text of the link that `entry` (opened with O_PATH | O_NOFOLLOW) stands for.
QByteArray linkText(int entry)
{
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlinkat(entry, "", target.data(), target.size());
    return length > 0 ? target.left(length) : QByteArray();
}

bool mayFollowLinkOf(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

// Follows the links at `path` one by one, each from the folder the one before led to, as far as
// the rule allows: each link must belong to this user or to root, and what they lead to must be a
// regular file of this user. The result is the last step, to be opened without following links.
// Links among the folders of a target are followed as the system follows them: the file they
// reach still bears the name an allowed link gave it and must be this user's. A second name (a
// hard link) is not refused: with fs.protected_hardlinks on, as Debian sets it, only whoever owns
// a file or may read and write it can give it one, so it leads to no file the planter could not
// write already.
std::variant<Place, AppendFailure> findPlace(const QByteArray &path)
{
    Place place;
    place.folder = openFolder(AT_FDCWD, folderOf(path));
    if (!place.folder.valid())
        return failed(errno).failure;
    place.name = nameIn(path);
    place.shownPath = path;
    QByteArray firstTarget;
    for (;;) {
        // The owner and the text of a link are read from one open entry: looked up twice by
        // name, another user's link could be renamed into place between the two looks.
        const FileDescriptor entry(
            ::openat(place.folder.get(), place.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry.valid() || ::fstat(entry.get(), &place.st) != 0) {
            if (errno != ENOENT)
                return failed(errno).failure;
            if (place.linksFollowed > 0)
                return danglingLink(firstTarget); // never created at the end of a link
            return place;
        }
        if (!S_ISLNK(place.st.st_mode))
            break;
        const QByteArray target = linkText(entry.get());
        if (place.linksFollowed == 0)
            firstTarget = target;
        const QByteArray shown =
            target.startsWith('/') ? target : folderOf(place.shownPath) + '/' + target;
        if (!mayFollowLinkOf(place.st.st_uid))
            return foreignLink(shown, place.st.st_uid, true, false);
        if (target.isEmpty() || ++place.linksFollowed > linkLimit)
            return failed(ELOOP).failure;
        if (target.contains('/')) {
            FileDescriptor folder = openFolder(
                target.startsWith('/') ? AT_FDCWD : place.folder.get(), folderOf(target));
            if (!folder.valid()) {
                if (errno == ENOENT)
                    return danglingLink(firstTarget);
                return failed(errno).failure;
            }
            place.folder = std::move(folder);
        }
        place.name = nameIn(target);
        place.shownPath = shown;
    }
    place.exists = true;
    if (!S_ISREG(place.st.st_mode))
        return notRegularFile(place.st.st_mode);
    if (place.linksFollowed > 0 && place.st.st_uid != ::geteuid())
        return foreignLink(place.shownPath, place.st.st_uid, false, true);
    return place;
}

} // namespace

std::optional<AppendFailure> appendDurably(const QByteArray &path, const QByteArray &heading,
                                           const QByteArray &row, const FileSystemCalls &calls)
{
    const FileSizeSignalHeld fileSizeSignalHeld;
    LockWaiter waiter(calls.lockWait);
    for (int attempt = 0; attempt < attemptLimit; ++attempt) {
        // Looked at before opening: opening a device or a FIFO can block or act on it.
        std::variant<Place, AppendFailure> found = findPlace(path);
        if (auto *failure = std::get_if<AppendFailure>(&found))
            return std::move(*failure);
        const Place &place = std::get<Place>(found);
        const Attempt result = place.exists ? appendToExisting(place, row, calls, waiter)
                                            : createWhole(place, heading, row, calls, waiter);
        if (result.result == Attempt::Result::Done)
            return std::nullopt;
        if (result.result == Attempt::Result::Failed)
            return result.failure;
    }
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::KeepsChanging;
    return failure;
}

std::optional<AppendFailure> refusedLinkAt(const QByteArray &path)
{
    std::variant<Place, AppendFailure> found = findPlace(path);
    if (auto *failure = std::get_if<AppendFailure>(&found);
        failure && failure->kind == AppendFailure::Kind::ForeignLink)
        return std::move(*failure);
    return std::nullopt;
}

} // namespace beugung
