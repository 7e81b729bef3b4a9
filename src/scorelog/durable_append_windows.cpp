// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows half of durable_append.cpp: the same contract with the Windows calls. A row is one
// WriteFile at the end of the file under LockFileEx, FlushFileBuffers makes it durable, and a new
// file is written under a temporary name and moved into place whole, never over another file.
#include "scorelog/durable_append_windows.h"
#include "scorelog/append_attempt.h"
#include "scorelog/durable_append.h"
#include "scorelog/file_system_name.h"

#include <QDir>
#include <QString>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// Below windows.h, which they need.
#include <aclapi.h>

using namespace Qt::StringLiterals;

namespace beugung {

using namespace windows_append;

namespace {

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// WriteFile at the end of the file whatever its pointer: the offset 0xFFFFFFFF'FFFFFFFF is the
// append of FILE_APPEND_DATA. -1 with the reason in GetLastError().
ssize_t writeAtEnd(int fd, const void *data, size_t size)
{
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD written = 0;
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!::WriteFile(handleOf(fd), data, chunk, &written, &atEnd))
        return -1;
    return static_cast<ssize_t>(written);
}

} // namespace

FileSystemCalls::FileSystemCalls() : write(writeAtEnd) {}

namespace {

constexpr int attemptLimit = 8;
constexpr DWORD retryPauseMilliseconds = 25;

// A file handle, held as a C runtime descriptor because that is what the write of
// FileSystemCalls takes.
class OpenFile {
public:
    OpenFile() = default;
    explicit OpenFile(HANDLE handle)
    {
        if (handle == INVALID_HANDLE_VALUE)
            return;
        // _O_APPEND: a write hook that goes through the C runtime's write() appends too.
        m_fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_APPEND);
        if (m_fd < 0)
            ::CloseHandle(handle);
    }
    ~OpenFile() { close(); }
    OpenFile(OpenFile &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    OpenFile &operator=(OpenFile &&other) noexcept
    {
        if (this != &other) {
            close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    HANDLE handle() const { return handleOf(m_fd); }
    void close()
    {
        if (m_fd >= 0)
            ::_close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

AppendFailure notRegularFile(mode_t fileType)
{
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::NotARegularFile;
    failure.fileType = fileType;
    return failure;
}

// The path for the wide-character calls, with "\" and, past the old length limit, the "\\?\"
// form that lifts it.
std::wstring widePath(const QByteArray &path)
{
    QString native = QDir::toNativeSeparators(pathFromFileSystemName(path));
    if (native.size() >= MAX_PATH - 12 && !native.startsWith(u"\\\\"_s)) {
        if (QDir::isAbsolutePath(pathFromFileSystemName(path)))
            native.prepend(u"\\\\?\\"_s);
    }
    return native.toStdWString();
}

std::wstring folderOf(const std::wstring &path)
{
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos)
        return L".";
    return path.substr(0, separator);
}

bool isBusy(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Another program may hold the file a moment (a virus scanner, a backup) or for as long as it
// is open (a spreadsheet): tried again as `calls.lockWait` says, then given up. Windows does not
// say who holds it.
class BusyWait {
public:
    explicit BusyWait(const LockWait &wait)
        : m_wait(wait), m_deadline(std::chrono::steady_clock::now() + wait.bound)
    {
    }
    bool again()
    {
        if (std::chrono::steady_clock::now() >= m_deadline)
            return false;
        if (m_wait.whileWaiting)
            return m_wait.whileWaiting(LockHolder{}, m_wait.pause);
        ::Sleep(static_cast<DWORD>(m_wait.pause.count()));
        return true;
    }

private:
    const LockWait &m_wait;
    std::chrono::steady_clock::time_point m_deadline;
};

Attempt locked()
{
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::Locked;
    failure.existingFileKept = true;
    return {Attempt::Result::Failed, failure};
}

// The lock sits on one byte far past any data, so that it keeps other trainers out without
// blocking programs that only read the file (Windows locks are mandatory for their range).
OVERLAPPED lockRegion()
{
    OVERLAPPED region{};
    region.Offset = 0xFFFFFFFE;
    region.OffsetHigh = 0x7FFFFFFF;
    return region;
}

enum class Lock { Held, Refused, TimedOut };

Lock lockExclusive(HANDLE handle, const LockWait &lockWait)
{
    BusyWait wait(lockWait);
    for (;;) {
        OVERLAPPED region = lockRegion();
        if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &region))
            return Lock::Held;
        const DWORD error = ::GetLastError();
        // Some network shares refuse locks: the row is still one write.
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
            return Lock::Refused;
        if (!wait.again())
            return Lock::TimedOut;
    }
}

// A write hook written as on POSIX says why in errno.
DWORD errorOfErrno(int error)
{
    switch (error) {
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// Writes all of `bytes` through the hook; 0 or the system's error. `written` counts what
// reached the file.
DWORD writeWhole(const FileSystemCalls &calls, int fd, const QByteArray &bytes, qint64 &written)
{
    written = 0;
    while (written < bytes.size()) {
        ::SetLastError(ERROR_SUCCESS);
        errno = 0;
        const ssize_t n = calls.write(fd, bytes.constData() + written,
                                      static_cast<size_t>(bytes.size() - written));
        if (n < 0) {
            const DWORD error = ::GetLastError();
            return error != ERROR_SUCCESS ? error : errorOfErrno(errno);
        }
        if (n == 0)
            return ERROR_DISK_FULL;
        written += n;
    }
    return ERROR_SUCCESS;
}

// Cuts the file back to `oldSize` after `written` bytes of a failed row reached it, unless
// someone else wrote to it meanwhile.
bool cutBack(HANDLE handle, LONGLONG oldSize, qint64 written)
{
    if (written == 0)
        return true;
    LARGE_INTEGER now{};
    if (!::GetFileSizeEx(handle, &now))
        return false;
    if (now.QuadPart != oldSize + written)
        return now.QuadPart == oldSize;
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = oldSize;
    if (!::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end))
        return false;
    ::FlushFileBuffers(handle);
    return true;
}

// The SID the current process runs as, and the one new files get as owner (the Administrators
// group for an elevated administrator).
struct ProcessUser {
    std::vector<char> user;
    std::vector<char> owner;
};

std::vector<char> tokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind)
{
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token, kind, buffer.data(), size, &size))
        return {};
    return buffer;
}

ProcessUser processUser()
{
    ProcessUser result;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return result;
    result.user = tokenInformation(token, TokenUser);
    result.owner = tokenInformation(token, TokenOwner);
    ::CloseHandle(token);
    return result;
}

bool ownedByProcessUser(HANDLE handle)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                          nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const ProcessUser self = processUser();
    bool owned = false;
    if (!self.user.empty())
        owned = ::EqualSid(owner, reinterpret_cast<const TOKEN_USER *>(self.user.data())->User.Sid);
    if (!owned && !self.owner.empty())
        owned = ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER *>(self.owner.data())->Owner);
    ::LocalFree(descriptor);
    return owned;
}

// What a link leads to, as the system resolves it; empty when it does not say.
QByteArray linkTargetOf(const std::wstring &path)
{
    const HANDLE target = ::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE)
        return {};
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length =
        ::GetFinalPathNameByHandleW(target, buffer, MAX_PATH * 4, FILE_NAME_NORMALIZED);
    ::CloseHandle(target);
    if (length == 0 || length >= MAX_PATH * 4)
        return {};
    QString name = QString::fromWCharArray(buffer, static_cast<qsizetype>(length));
    if (name.startsWith(u"\\\\?\\"_s))
        name.remove(0, 4);
    return fileSystemName(name);
}

AppendFailure foreignLink(const std::wstring &path, bool linkIsForeign)
{
    AppendFailure failure;
    failure.kind = AppendFailure::Kind::ForeignLink;
    failure.linkIsForeign = linkIsForeign;
    failure.linkTarget = linkTargetOf(path);
    return failure;
}

// A symbolic link or junction at the path is written through only when the link and what it
// leads to both belong to the user: another user's link could aim the row at a file of theirs.
std::optional<AppendFailure> checkLink(const std::wstring &path)
{
    const HANDLE link = ::CreateFileW(
        path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (link == INVALID_HANDLE_VALUE)
        return failed(::GetLastError()).failure;
    const bool linkOwned = ownedByProcessUser(link);
    ::CloseHandle(link);
    if (!linkOwned)
        return foreignLink(path, true);
    const HANDLE target =
        ::CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            AppendFailure failure;
            failure.kind = AppendFailure::Kind::DanglingLink;
            return failure;
        }
        return failed(error).failure;
    }
    const bool targetOwned = ownedByProcessUser(target);
    ::CloseHandle(target);
    if (!targetOwned)
        return foreignLink(path, false);
    return std::nullopt;
}

Attempt appendRow(const OpenFile &file, LONGLONG oldSize, const QByteArray &row,
                  const FileSystemCalls &calls)
{
    qint64 written = 0;
    DWORD error = writeWhole(calls, file.fd(), row, written);
    if (error == ERROR_SUCCESS && !::FlushFileBuffers(file.handle())) {
        error = ::GetLastError();
        written = row.size();
    }
    if (error == ERROR_SUCCESS)
        return done();
    Attempt result = failed(error);
    result.failure.restoreFailed = !cutBack(file.handle(), oldSize, written);
    result.failure.existingFileKept = !result.failure.restoreFailed;
    return result;
}

Attempt appendToExisting(const std::wstring &path, const QByteArray &row,
                         const FileSystemCalls &calls)
{
    // Sharing read, write and delete: other trainers append at the same time, and an editor or
    // the Explorer may look at the file meanwhile.
    OpenFile file;
    BusyWait wait(calls.lockWait);
    for (;;) {
        file = OpenFile(::CreateFileW(
            path.c_str(), FILE_APPEND_DATA | FILE_WRITE_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid())
            break;
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return retry(); // removed since the look
        if (!isBusy(error))
            return failed(error, true);
        if (!wait.again())
            return locked();
    }
    if (::GetFileType(file.handle()) != FILE_TYPE_DISK)
        return failedWith(notRegularFile(notADiskFile));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file.handle(), &information))
        return failed(::GetLastError(), true);
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return failedWith(notRegularFile(S_IFDIR));

    // The lock keeps other trainers from writing between the size and our row, so a failed row
    // can be cut back.
    const Lock lock = lockExclusive(file.handle(), calls.lockWait);
    if (lock == Lock::TimedOut)
        return locked();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.handle(), &size))
        return failed(::GetLastError(), true);
    Attempt result = appendRow(file, size.QuadPart, row, calls);
    if (lock == Lock::Held) {
        OVERLAPPED region = lockRegion();
        ::UnlockFileEx(file.handle(), 0, 1, 0, &region);
    }
    return result;
}

std::atomic<unsigned> temporaryNameCounter{0};

std::wstring temporaryNameBeside(const std::wstring &path)
{
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    return folderOf(path) + L"\\." + name + L'.' + std::to_wstring(::GetCurrentProcessId()) + L'-' +
           std::to_wstring(::GetTickCount64()) + L'-' +
           std::to_wstring(temporaryNameCounter.fetch_add(1));
}

// The new file is written under a temporary name and moved into place whole. The move never
// replaces: when another trainer was first, its file gets our row.
Attempt createWhole(const std::wstring &path, const QByteArray &bytes, const FileSystemCalls &calls)
{
    std::wstring temporary;
    OpenFile file;
    for (int i = 0; !file.valid() && i < attemptLimit; ++i) {
        temporary = temporaryNameBeside(path);
        file = OpenFile(::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS)
            return failed(::GetLastError());
    }
    if (!file.valid())
        return failed(ERROR_FILE_EXISTS);
    qint64 written = 0;
    DWORD error = writeWhole(calls, file.fd(), bytes, written);
    if (error == ERROR_SUCCESS && !::FlushFileBuffers(file.handle()))
        error = ::GetLastError();
    file.close();
    if (error != ERROR_SUCCESS) {
        ::DeleteFileW(temporary.c_str());
        return failed(error);
    }
    if (::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))
        return done();
    error = ::GetLastError();
    ::DeleteFileW(temporary.c_str());
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return retry();
    return failed(error);
}

} // namespace

std::optional<AppendFailure> refusedLinkAt(const QByteArray &path)
{
    const std::wstring wide = widePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    std::optional<AppendFailure> refused = checkLink(wide);
    if (refused && refused->kind == AppendFailure::Kind::SystemError)
        return std::nullopt; // not a refusal of the link; the append says what it is
    return refused;
}

std::optional<AppendFailure> appendDurably(const QByteArray &path, const QByteArray &heading,
                                           const QByteArray &row, const FileSystemCalls &calls)
{
    const std::wstring wide = widePath(path);
    for (int attempt = 0; attempt < attemptLimit; ++attempt) {
        Attempt result;
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                if (std::optional<AppendFailure> refused = checkLink(wide))
                    return refused;
            }
            if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                return notRegularFile(S_IFDIR);
            result = appendToExisting(wide, row, calls);
        } else if (::GetLastError() == ERROR_FILE_NOT_FOUND) {
            result = createWhole(wide, QByteArray(heading + row), calls);
        } else {
            return failed(::GetLastError()).failure;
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

} // namespace beugung
