// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/child_process.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks helper processes: inChildAs runs a function as another user and brings its bytes back, and
// LockHoldingProcess keeps a lock alive until its destructor kills the child. Both report through
// a pipe, and the parent first closes its own write end, since a read sees the end only when no
// writer is left. The parent's reads and waits are repeated after EINTR.
std::optional<QByteArray> inChildAs(uid_t user, const std::function<QByteArray()> &work)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(ends[0]);
        int status = 1;
        // The group goes first: once the user has changed, the right to change the group is gone.
        if ((user == ::geteuid() || (::setgid(user) == 0 && ::setuid(user) == 0))) {
            const QByteArray answer = work();
            status = ::write(ends[1], answer.constData(), size_t(answer.size())) == answer.size()
                         ? 0
                         : 1;
        }
        ::_exit(status);
    }
    ::close(ends[1]);
    QByteArray answer;
    char buffer[4096];
    // Read to the end before waiting: a child with more to say than the pipe holds would block,
    // and waitpid with it. An interrupted read appends nothing.
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
        answer.append(buffer, std::max<ssize_t>(n, 0));
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

LockHoldingProcess::LockHoldingProcess(const QString &path, std::chrono::milliseconds hold,
                                       const QString &sleepProgram)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray program = QFile::encodeName(sleepProgram);
    // Rounded up to whole seconds: 1500 ms gives 2, 2000 ms also 2.
    const QByteArray seconds = QByteArray::number((hold.count() + 999) / 1000);
    char *const arguments[] = {const_cast<char *>(program.constData()),
                               const_cast<char *>(seconds.constData()), nullptr};
    // Closed on exec, so the end of the pipe tells that the program runs.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        // Only async-signal-safe calls from here: the test has threads.
        ::close(ready[0]);
        ::prctl(PR_SET_NAME, LockHoldingProcess::name);
        // The lock goes with the open file, so it lasts through the exec.
        const int fd = ::open(name.constData(), O_RDONLY | (program.isEmpty() ? O_CLOEXEC : 0));
        const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &locked, 1);
        if (!program.isEmpty()) {
            ::execv(program.constData(), arguments);
            const char failed = 'n';
            (void)!::write(ready[1], &failed, 1);
            ::_exit(1);
        }
        ::close(ready[1]);
        const timespec holdFor{static_cast<time_t>(hold.count() / 1000),
                               static_cast<long>(hold.count() % 1000) * 1000000L};
        ::nanosleep(&holdFor, nullptr);
        ::_exit(0);
    }
    ::close(ready[1]);
    // Stays 'n' if the child dies before it reports.
    char locked = 'n';
    if (m_pid > 0) {
        while (::read(ready[0], &locked, 1) < 0 && errno == EINTR) {
        }
        // Then nothing more but the end of the pipe: the exec took place.
        char more = 0;
        ssize_t n;
        while ((n = ::read(ready[0], &more, 1)) < 0 && errno == EINTR) {
        }
        // A second byte means the exec failed.
        if (n != 0)
            locked = 'n';
    }
    ::close(ready[0]);
    m_holds = locked == 'y';
}

LockHoldingProcess::~LockHoldingProcess()
{
    // Without a child m_pid is -1, and kill(-1) would signal every process this user may signal.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}
