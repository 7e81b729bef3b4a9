// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows half of session_end.cpp. A logoff or shutdown reaches the trainer as
// WM_QUERYENDSESSION and WM_ENDSESSION; Qt 6 closes no window for them but emits aboutToQuit
// while handling WM_ENDSESSION, and the system ends the process once that returns, so the row is
// written there. A console's Ctrl+C, Ctrl+Break or close (a trainer started from a console)
// arrives on a thread of its own and closes the window on the window's thread.
#include "drill/session_end.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier> // a member on POSIX, unused here
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <windows.h>

namespace beugung {

namespace {

std::atomic<SessionEnd *> currentSessionEnd{nullptr};
std::function<void()> *rowAtExit = nullptr;
// The current instance's shut-down for a console event, run on the window's thread.
std::function<void()> consoleEventOnWindowThread;
// Set once the window's thread has run the shut-down for a console event.
HANDLE consoleEventHandled = nullptr;

// The system ends the process when the handler of a close, logoff or shutdown event returns
// (at the latest 5 s after the event), so the handler waits for the shut-down, a little less.
constexpr DWORD consoleShutDownWait = 4500;

BOOL WINAPI onConsoleControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    SessionEnd *sessionEnd = currentSessionEnd.load();
    if (!sessionEnd)
        return FALSE;
    ::ResetEvent(consoleEventHandled);
    QMetaObject::invokeMethod(sessionEnd, consoleEventOnWindowThread, Qt::QueuedConnection);
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        ::WaitForSingleObject(consoleEventHandled, consoleShutDownWait);
    return TRUE;
}

} // namespace

SessionEnd::SessionEnd(std::function<bool()> closeWindow, std::function<void()> writeRowAtExit)
    : m_closeWindow(std::move(closeWindow)), m_writeRowAtExit(std::move(writeRowAtExit))
{
    SessionEnd *expected = nullptr;
    if (!currentSessionEnd.compare_exchange_strong(expected, this))
        throw std::logic_error("only one SessionEnd at a time");
    if (!consoleEventHandled)
        consoleEventHandled = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { m_writeRowAtExit(); });
    consoleEventOnWindowThread = [this] { onSignal(); };
    ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
    rowAtExit = &m_writeRowAtExit;
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(&SessionEnd::atProcessExit); });
}

SessionEnd::~SessionEnd()
{
    rowAtExit = nullptr;
    ::SetConsoleCtrlHandler(onConsoleControl, FALSE);
    consoleEventOnWindowThread = nullptr;
    currentSessionEnd.store(nullptr);
}

// Nothing to hold back: console events find no SessionEnd until there is one and are then left
// to the system's default (the end of the process, without a row, as before any drill).
void SessionEnd::holdSignalsBack() {}

void SessionEnd::onSignal()
{
    // A second event while the shut-down waits in its failure box ends that wait.
    if (m_signalsSeen++ > 0 || !m_closeWindow())
        QCoreApplication::exit(0);
    ::SetEvent(consoleEventHandled);
}

void SessionEnd::atProcessExit()
{
    if (rowAtExit)
        (*rowAtExit)();
}

} // namespace beugung
