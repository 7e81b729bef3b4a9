// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <csignal>
#include <ctime>
#include <pthread.h>
#endif

namespace beugung {

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends the process unless it
// is ignored or blocked. Blocked for this thread while an object of this class lives: a write then
// fails with EFBIG, which is reported, and the signal it left pending is taken before the mask is
// restored. Windows has no such signal.
class FileSizeSignalHeld {
public:
#ifndef Q_OS_WIN
    FileSizeSignalHeld()
    {
        sigemptyset(&m_signal);
        sigaddset(&m_signal, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &m_signal, &m_previous);
    }
    ~FileSizeSignalHeld()
    {
        const timespec noWait{};
        while (::sigtimedwait(&m_signal, nullptr, &noWait) == SIGXFSZ) {
        }
        ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
#else
    FileSizeSignalHeld() = default;
#endif
    FileSizeSignalHeld(const FileSizeSignalHeld &) = delete;
    FileSizeSignalHeld &operator=(const FileSizeSignalHeld &) = delete;

#ifndef Q_OS_WIN
private:
    sigset_t m_signal;
    sigset_t m_previous;
#endif
};

} // namespace beugung
