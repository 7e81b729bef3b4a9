// SPDX-License-Identifier: GPL-3.0-or-later
// The tools as a teacher runs them, each a process of its own: bilanz-diagramm on a school
// year's shared log (10,000 rows) and on a million rows, and deklinationstabelle on large legal
// courses, with their wall-clock time and peak memory (max RSS). Ends with each goal, its median
// and whether it is met.
//
//   bench_tools BUILD_DIR
#include "large_course.h"

#include "data/load_diagnostics.h"
#include "data/load_index_file.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace beugung;

extern char **environ;

using namespace Qt::StringLiterals;

namespace {

struct Run {
    double seconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

// One run of `arguments` (the program first) with its output thrown away.
Run runOnce(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    Run run;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(child, &status, 0, &usage) == child) {
            run.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakMiB = double(usage.ru_maxrss) / 1024.0; // KiB on Linux
            // deklinationstabelle's 2 (warnings) is no failure here; the courses have none.
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

struct Figures {
    double seconds;
    double peakMiB; // the largest of the runs
    bool ok;
};

Figures measure(const std::vector<std::string> &arguments, int runs)
{
    std::vector<double> seconds;
    Figures figures{0, 0, true};
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(arguments);
        figures.ok = figures.ok && run.ok;
        seconds.push_back(run.seconds);
        figures.peakMiB = std::max(figures.peakMiB, run.peakMiB);
    }
    std::sort(seconds.begin(), seconds.end());
    figures.seconds = seconds[seconds.size() / 2];
    return figures;
}

bool reportGoal(const std::string &text, const std::string &figure, bool met)
{
    std::printf("goal: %s: %s: %s\n", text.c_str(), figure.c_str(), met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// A shared log of `rows` runs, a few minutes apart over school days, as the trainer writes it.
void writeScoreLog(const QString &path, int rows)
{
    QByteArray log = "             Bilanz von Beugungstraining:\r\n"
                     "             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
                     "|   Datum    |  Uhrzeit   |   Punkte   | m\xF6gl Pkte |\r\n"
                     "+------------+------------+------------+-----------+\r\n";
    log.reserve(54 * qsizetype(rows) + log.size());
    const QDate start(2020, 9, 1);
    const int perDay = std::max(1, rows / (6 * 200)); // six school years of 200 days
    for (int i = 0; i < rows; ++i) {
        const int day = i / perDay, run = i % perDay;
        const QDate date = start.addDays(day * 365 / 200);
        const int minute = 8 * 60 + (run * 9 * 60) / perDay;
        const int possible = 3 * (5 + i % 20);
        const int points = possible - (i * 7) % (possible / 2 + 1);
        char row[80];
        std::snprintf(row, sizeof row,
                      "| %02d.%02d.%04d |  %02d:%02d:%02d  |   %4d     |   %4d    |\r\n",
                      date.day(), date.month(), date.year(), minute / 60, minute % 60, i % 60,
                      points, possible);
        log += row;
    }
    writeFile(path, log);
}

// `sets` sets of 255 words whose nominative and stem have `letters` letters, each set its own
// word file; the endings are `endingLetters` long.
void writeCourse(const QString &folder, int sets, int letters, int endingLetters)
{
    QDir().mkpath(folder);
    QByteArray endings;
    for (char letter = 'a'; letter < 'a' + 10; ++letter)
        endings += QByteArray(endingLetters, letter) + "\r\n";
    writeFile(folder + u"/Endungen.txt"_s, endings);
    QByteArray index;
    for (int s = 0; s < sets; ++s) {
        QByteArray words;
        for (int w = 0; w < 255; ++w) {
            QByteArray stem = QByteArray::number(s * 1000 + w).leftJustified(letters, 'r');
            words += stem + ',' + stem + ",f\r\n";
        }
        const QByteArray name = "Woerter-" + QByteArray::number(s) + ".txt";
        writeFile(folder + u'/' + QString::fromLatin1(name), words);
        index += "Endungen.txt,Satz " + QByteArray::number(s + 1) + ',' + name + "\r\n";
    }
    index.chop(2); // an empty last line would be one more entry
    writeFile(folder + u"/Kurs.ind"_s, index);
}

std::string mib(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", value);
    return text;
}

std::string secondsText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", value);
    return text;
}

int loadCourseAndExit(const char *index)
{
    DeclensionSets sets;
    LoadDiagnostics diagnostics;
    const LoadResult result = loadIndexFile(QString::fromLocal8Bit(index), sets, &diagnostics);
    return result.failure ? 1 : 0;
}

// The logs and courses the runs read, written by a process of their own: a child's peak memory
// counts its parent's at the fork, so the measuring process stays small.
int writeWorkloads(const QString &folder)
{
    for (int rows : {10000, 1000000})
        writeScoreLog(folder + u"/Bilanz-"_s + QString::number(rows) + u".txt"_s, rows);
    writeCourse(folder + u"/klein"_s, 1, 5, 2);
    writeCourse(folder + u"/kurs-200"_s, 40, 200, 2);
    writeCourse(folder + u"/kurs-1000"_s, 20, 1000, 1000);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--load-course") {
        QCoreApplication app(argc, argv);
        return loadCourseAndExit(argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "--write-workloads") {
        QCoreApplication app(argc, argv);
        return writeWorkloads(QString::fromLocal8Bit(argv[2]));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_tools BUILD_DIR\n");
        return 2;
    }
    const std::string build = argv[1];
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string chart = build + "/bilanz-diagramm";
    const std::string table = build + "/deklinationstabelle";
    std::string folder = (std::filesystem::temp_directory_path() / "bench-tools.XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    struct Removed {
        std::string folder;
        ~Removed() { std::filesystem::remove_all(folder); }
    } removed{folder};
    if (!runOnce({self, "--write-workloads", folder}).ok) {
        std::fprintf(stderr, "cannot write the logs and courses into %s\n", folder.c_str());
        return 2;
    }
    const std::string png = folder + "/verlauf.png";
    const std::string html = folder + "/blatt.html";
    bool met = true;

    std::printf("Tools, each run a process of its own (wall-clock time, peak memory):\n");
    for (const auto &[rows, runs, seconds, limitMiB] :
         {std::tuple{10000, 9, 0.2, 0.0}, std::tuple{1000000, 3, 5.0, 200.0}}) {
        const std::string log = folder + "/Bilanz-" + std::to_string(rows) + ".txt";
        const Figures f = measure({chart, log, "-o", png}, runs);
        std::printf("  bilanz-diagramm, %d rows: median %s, peak %s\n", rows,
                    secondsText(f.seconds).c_str(), mib(f.peakMiB).c_str());
        char text[128];
        std::snprintf(text, sizeof text, "bilanz-diagramm on %d rows under %.1f s%s", rows, seconds,
                      limitMiB > 0 ? " and 200 MiB" : "");
        met &= reportGoal(text, secondsText(f.seconds) + ", " + mib(f.peakMiB),
                          f.ok && f.seconds < seconds && (limitMiB == 0 || f.peakMiB < limitMiB));
    }

    // deklinationstabelle's peak against what it holds anyway: its own peak on a one-word
    // course, plus what loading the course takes (a process that only loads it, less the same
    // process on the one-word course).
    const std::string tiny = folder + "/klein/Kurs.ind";
    const double own = measure({table, tiny}, 3).peakMiB;
    const double loadsTiny = measure({self, "--load-course", tiny}, 3).peakMiB;
    for (const auto &[name, course] :
         {std::pair{"40 sets of 255 words of 200 letters", folder + "/kurs-200/Kurs.ind"},
          std::pair{"20 sets of 255 words and endings of 1,000 letters",
                    folder + "/kurs-1000/Kurs.ind"}}) {
        const double loaded = measure({self, "--load-course", course}, 3).peakMiB - loadsTiny;
        for (const bool worksheet : {false, true}) {
            const Figures f = worksheet ? measure({table, "--html", html, course}, 3)
                                        : measure({table, course}, 3);
            const double beyond = f.peakMiB - own - loaded;
            std::printf("  deklinationstabelle%s, %s: median %s, peak %s (its own %s, the "
                        "course %s)\n",
                        worksheet ? " --html" : "", name, secondsText(f.seconds).c_str(),
                        mib(f.peakMiB).c_str(), mib(own).c_str(), mib(loaded).c_str());
            met &= reportGoal(std::string("deklinationstabelle") + (worksheet ? " --html" : "") +
                                  " on " + name + " within 4 MiB of the course's own memory",
                              mib(beyond) + " beyond it", f.ok && beyond <= 4.0);
        }
    }
    return met ? 0 : 1;
}
