// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program on the X display and reports how long it took until a top-level window with
// a given title was mapped, and the program's peak memory (max RSS). Event-driven: it listens to
// the root window, so it neither polls nor competes with the program for the processor.
//
//   window_probe TITLE [--answer TEXT [--until TITLE2]] -- PROGRAM [ARGS...]
//
// Without --answer the program is ended as soon as TITLE shows. With --answer, TEXT is typed into
// that window (with xdotool) and Return pressed; then the probe waits for TITLE2 to show and ends
// the program half a second later, or, without --until, for the program to end by itself.
// Prints "startup_ms=M maxrss_kb=K".
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto timeLimit = std::chrono::seconds(60);

std::string windowTitle(Display *display, Window window)
{
    static const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    for (Atom property : {netWmName, static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr) {
            std::string title(reinterpret_cast<char *>(data), count);
            XFree(data);
            if (format == 8 && !title.empty())
                return title;
        }
    }
    return {};
}

// Whether `child` has ended, leaving it to be reaped.
bool hasEnded(pid_t child)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child;
}

// Windows that vanish while we look at them are no error.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

class Probe {
public:
    explicit Probe(Display *display) : m_display(display)
    {
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
    }

    // Waits until a mapped top-level window has `title`; nothing when `child` ended or time ran
    // out first.
    std::optional<Window> waitForWindow(const std::string &title, pid_t child)
    {
        const auto deadline = Clock::now() + timeLimit;
        for (;;) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                Window candidate = None;
                if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(m_display)) {
                    candidate = event.xmap.window;
                    m_mapped.insert(candidate);
                    // A title set after mapping arrives as a property change.
                    XSelectInput(m_display, candidate, PropertyChangeMask);
                } else if (event.type == UnmapNotify) {
                    m_mapped.erase(event.xunmap.window);
                } else if (event.type == PropertyNotify && m_mapped.count(event.xproperty.window)) {
                    candidate = event.xproperty.window;
                }
                if (candidate != None && windowTitle(m_display, candidate) == title)
                    return candidate;
            }
            if (Clock::now() > deadline || hasEnded(child))
                return std::nullopt;
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, 50);
        }
    }

private:
    Display *m_display;
    std::set<Window> m_mapped;
};

pid_t spawn(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        std::fprintf(stderr, "window_probe: cannot start %s: %s\n", argv[0], std::strerror(failed));
        return -1;
    }
    return pid;
}

bool run(const std::vector<std::string> &command)
{
    const pid_t pid = spawn(command);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Types `text` into `window` as a user would: focus, select the field's text, type, Return.
bool answer(Window window, const std::string &text)
{
    const std::string id = std::to_string(window);
    return run({"xdotool", "windowfocus", "--sync", id}) &&
           run({"xdotool", "key", "--clearmodifiers", "ctrl+a"}) &&
           run({"xdotool", "type", "--delay", "1", text}) && run({"xdotool", "key", "Return"});
}

void usage()
{
    std::fprintf(
        stderr,
        "usage: window_probe TITLE [--answer TEXT [--until TITLE2]] -- PROGRAM [ARGS...]\n");
}

} // namespace

int main(int argc, char *argv[])
{
    std::string title;
    std::optional<std::string> answerText;
    std::optional<std::string> untilTitle;
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            command.assign(argv + i + 1, argv + argc);
            break;
        }
        if (arg == "--answer" && i + 1 < argc)
            answerText = argv[++i];
        else if (arg == "--until" && i + 1 < argc)
            untilTitle = argv[++i];
        else if (title.empty())
            title = arg;
        else
            return usage(), 2;
    }
    if (title.empty() || command.empty() || (untilTitle && !answerText))
        return usage(), 2;

    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_probe: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Probe probe(display);

    const auto start = Clock::now();
    const pid_t child = spawn(command);
    if (child < 0)
        return 2;
    const std::optional<Window> dialog = probe.waitForWindow(title, child);
    const double startupMs =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    bool ok = dialog.has_value();
    if (!ok)
        std::fprintf(stderr, "window_probe: no window \"%s\" appeared\n", title.c_str());
    if (ok && answerText) {
        ok = answer(*dialog, *answerText);
        if (ok && untilTitle) {
            ok = probe.waitForWindow(*untilTitle, child).has_value();
            if (!ok)
                std::fprintf(stderr, "window_probe: no window \"%s\" appeared\n",
                             untilTitle->c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(500)); // drawn and settled
        }
    }
    if (!ok || !answerText || untilTitle) {
        kill(child, SIGTERM);
    } else {
        // The program ends by itself once answered; one that does not has failed.
        const auto deadline = Clock::now() + timeLimit;
        while (!hasEnded(child) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!hasEnded(child)) {
            std::fprintf(stderr, "window_probe: the program did not end after the answer\n");
            ok = false;
            kill(child, SIGTERM);
        }
    }

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    XCloseDisplay(display);
    if (!ok)
        return 1;
    std::printf("startup_ms=%.1f maxrss_kb=%ld\n", startupMs, usage.ru_maxrss);
    return 0;
}
