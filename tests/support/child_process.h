// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>

constexpr uid_t nobodyUser = 65534;

// Runs `work` in a child process as the user `user` (the test itself may run as root, as CI
// does) and returns what it returned, or nothing when the child could not become that user or
// died. The child shares nothing with the test but the file system.
std::optional<QByteArray> inChildAs(uid_t user, const std::function<QByteArray()> &work);

// Another program that holds an exclusive flock() on the file or folder at `path` for `hold`,
// as `flock FILE sleep 30` would; its name is "sperrer", or, given `sleepProgram` (a link to
// sleep(1)), that file's. Ready once constructed; killed, if it still runs, when the object goes.
class LockHoldingProcess {
public:
    static constexpr const char *name = "sperrer";

    LockHoldingProcess(const QString &path, std::chrono::milliseconds hold,
                       const QString &sleepProgram = QString());
    ~LockHoldingProcess();
    LockHoldingProcess(const LockHoldingProcess &) = delete;
    LockHoldingProcess &operator=(const LockHoldingProcess &) = delete;

    pid_t pid() const { return m_pid; }
    bool holds() const { return m_holds; }

private:
    pid_t m_pid = -1;
    bool m_holds = false;
};
