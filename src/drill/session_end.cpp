// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/session_end.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <unistd.h>

namespace beugung {

namespace {

// Process-wide by nature: a signal handler and an exit handler reach no object.
std::atomic<int> signalPipeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<SessionEnd *> currentSessionEnd{nullptr};
std::function<void()> *rowAtExit = nullptr;

constexpr int handledSignalNumbers[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

sigset_t handledSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : handledSignalNumbers)
        sigaddset(&set, signalNumber);
    return set;
}

extern "C" void forwardSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const int fd = signalPipeWriteEnd.load(std::memory_order_relaxed);
    if (fd >= 0)
        (void)!::write(fd, &byte, 1); // a full pipe already holds a wake-up
    errno = savedErrno;
}

} // namespace

SessionEnd::SessionEnd(std::function<bool()> closeWindow, std::function<void()> writeRowAtExit)
    : m_closeWindow(std::move(closeWindow)), m_writeRowAtExit(std::move(writeRowAtExit))
{
    static_assert(std::size(handledSignalNumbers) == std::tuple_size_v<decltype(m_handled)>);
    for (std::size_t i = 0; i < m_handled.size(); ++i)
        m_handled[i] = {handledSignalNumbers[i], false, {}};
    SessionEnd *expected = nullptr;
    if (!currentSessionEnd.compare_exchange_strong(expected, this))
        throw std::logic_error("only one SessionEnd at a time");
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        currentSessionEnd.store(nullptr);
        throw std::runtime_error("no pipe for the signals");
    }
    signalPipeWriteEnd.store(m_pipe[1]);
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SessionEnd::onSignal);

    for (Handled &handled : m_handled) {
        struct sigaction current {};
        if (::sigaction(handled.signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = forwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        handled.installed = ::sigaction(handled.signal, &action, &handled.previous) == 0;
    }

    // A signal held back since holdSignalsBack() arrives now, into the pipe.
    const sigset_t handled = handledSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);

    rowAtExit = &m_writeRowAtExit;
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(&SessionEnd::atProcessExit); });
}

SessionEnd::~SessionEnd()
{
    rowAtExit = nullptr;
    for (const Handled &handled : m_handled) {
        if (handled.installed)
            ::sigaction(handled.signal, &handled.previous, nullptr);
    }
    signalPipeWriteEnd.store(-1);
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
    currentSessionEnd.store(nullptr);
}

void SessionEnd::holdSignalsBack()
{
    const sigset_t handled = handledSignals();
    ::pthread_sigmask(SIG_BLOCK, &handled, nullptr);
    // A write past a file-size limit (ulimit -f) then fails with EFBIG, which the score row
    // reports in its box, instead of ending the run at once with nothing said.
    ::signal(SIGXFSZ, SIG_IGN);
}

void SessionEnd::onSignal()
{
    unsigned char bytes[64];
    int received = 0;
    ssize_t n;
    while ((n = ::read(m_pipe[0], bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR))
        received += n > 0 ? static_cast<int>(n) : 0;
    if (received == 0)
        return;
    // Closing runs shut-down, which may wait for a locked log or in its failure box; a signal that
    // comes meanwhile arrives in that wait's event loop and ends it.
    if (m_signalsSeen++ > 0 || !m_closeWindow())
        QCoreApplication::exit(0);
}

void SessionEnd::atProcessExit()
{
    // Reached when the process ends through exit() with the window still open: Qt does so when
    // the connection to the display breaks. After a normal end the instance is gone.
    if (rowAtExit)
        (*rowAtExit)();
}

} // namespace beugung
