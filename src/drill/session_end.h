// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#ifndef Q_OS_WIN
#include <signal.h>
#endif

class QSocketNotifier;

namespace beugung {

// The ways a session ends other than the window's own close command, turned into a normal
// shut-down so that the score row is written once:
// - SIGTERM (logout, systemd), SIGHUP (a closed terminal), SIGINT (Ctrl+C) and SIGQUIT (Ctrl+\)
//   close the window from the event loop. The handler only writes a byte into a pipe. A signal
//   that was ignored when the program started (nohup, a background job) stays ignored. A signal
//   while the shut-down waits (for a locked log, or in a message box) ends that wait, be it the
//   second signal or the first after the window was closed some other way.
// - A lost display: Qt then ends the process with exit(), so the row is written on the way out.
// The session manager's request to quit needs nothing here: Qt answers it by closing the windows.
// One instance at a time, alive while the window is.
class SessionEnd final : public QObject {
public:
    // `closeWindow` starts the window's closing; false when it is closing already.
    SessionEnd(std::function<bool()> closeWindow, std::function<void()> writeRowAtExit);
    ~SessionEnd() override;

    // Called first thing in main(): holds these signals back in this thread and in every
    // thread started after it, until a SessionEnd exists to handle them. A logout during start-up
    // then still closes the trainer normally, and no thread of Qt's ever runs the handler.
    // SIGXFSZ is ignored from here on: a file-size limit makes a write fail, never the process.
    static void holdSignalsBack();

    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

private:
    void onSignal();
    static void atProcessExit();

    std::function<bool()> m_closeWindow;
    std::function<void()> m_writeRowAtExit;
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
#ifndef Q_OS_WIN // Windows: console control events instead (session_end_windows.cpp)
    struct Handled {
        int signal;
        bool installed;
        struct sigaction previous;
    };
    std::array<Handled, 4> m_handled{};
#endif
    int m_signalsSeen = 0;
};

} // namespace beugung
