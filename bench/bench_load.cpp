// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's hot paths on the largest course it accepts: the Load command against the bare
// cost of reading the same files, and one "Neue Frage" and one "Prüfen" on the loaded state with
// the real window (offscreen). Ends with each goal, its measured median and whether it is met.
#include "bench_fakes.h"
#include "large_course.h"

#include "data/course_reader.h"
#include "data/expected_form.h"
#include "data/file_source.h"
#include "data/load_index_file.h"
#include "data/set_files.h"
#include "drill/random_source.h"
#include "drill/trainer.h"
#include "scorelog/answer_log.h"
#include "scorelog/locale_clock.h"
#include "scorelog/score_log.h"
#include "ui/control_values.h"
#include "ui/frm_haupt.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// One set at the bounds of a single item: ten endings, and 255 words whose nominative and stem
// are each as long as an item may be, so every answer, mark and hint is as long as a course
// that loads allows.
QString writeLongestItemsCourse(const QString &folder)
{
    const qsizetype longest = LoadLimits{}.itemLength;
    auto write = [&folder](const QString &name, const QByteArray &bytes) {
        writeFile(folder + u'/' + name, bytes);
    };
    QByteArray endings;
    for (char letter = 'a'; letter < 'a' + 10; ++letter)
        endings += QByteArray(longest, letter) + "\r\n";
    write(u"Lang-Endungen.txt"_s, endings);
    QByteArray words;
    for (int w = 0; w < DeclensionSet::maxWords; ++w) {
        const QByteArray stem = QByteArray::number(w).leftJustified(longest, 'r');
        words += stem + ',' + stem + ",m/f\r\n";
    }
    write(u"Lang-Woerter.txt"_s, words);
    write(u"Lang.ind"_s, "Lang-Endungen.txt,Lang,Lang-Woerter.txt\r\n");
    return folder + u"/Lang.ind"_s;
}

// The window and a trainer wired to it as the program sets them up, with scripted dialogs.
struct TrainerRig {
    QTemporaryDir folder;
    BenchPrompts prompts;
    ClockSeededRandom random;
    BenchClock clock;
    ScoreLog scoreLog{folder.path(), clock};
    LocaleClock
        answerClock; // every check is noted with the user's date and time, as in the trainer
    AnswerLog answerLog{folder.path(), answerClock};
    frmHaupt window;
    Trainer trainer{window, prompts, random, scoreLog, folder.path(), [] {}, &answerLog};

    TrainerRig() { connectCommands(window, trainer); }
};

// The course on disk and a trainer that has loaded it, shared by every benchmark of the run.
struct World : TrainerRig {
    LargeCourse course;
    QString emptyIndexPath;
    QString longestItemsIndexPath;

    World()
    {
        course = writeLargeCourse(folder.path());
        emptyIndexPath = folder.filePath(u"Leer.ind"_s);
        writeFile(emptyIndexPath, {});
        longestItemsIndexPath = writeLongestItemsCourse(folder.path());
        prompts.chosenFile = course.indexPath;
        trainer.startUp(); // the Load command through its (answered) dialog
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
};

World *world = nullptr;

QString expectedCaption()
{
    return u"Vindo - Beugungstraining ("_s + QString::number(LargeCourse::wordTotal) +
           u" Vokabeln geladen)"_s;
}

bool loadedWholeCourse()
{
    const TrainerState &state = world->trainer.state();
    int words = 0;
    for (const DeclensionSet &set : state.sets)
        words += set.wordCount();
    return world->prompts.shownTexts.empty() && state.sets.size() == LargeCourse::setCount &&
           words == LargeCourse::wordTotal && world->window.windowTitle() == expectedCaption();
}

// Types an answer to the open question, right or wrong in both text and gender, as a student
// would before pressing "Prüfen".
void answerOpenQuestion(bool right)
{
    frmHaupt &w = world->window;
    const TrainerState &state = world->trainer.state();
    const AskedWord &asked = *state.asked;
    const QString expected = expectedForm(asked.endings, asked.word.view(), state.currentCase);
    GenderTicks ticks = rightTicks(asked.word.gender);
    if (!right)
        ticks.neuter =
            ticks.neuter == GenderBoxState::Clear ? GenderBoxState::Ticked : GenderBoxState::Clear;
    w.txtLösung->setText(right ? expected : expected + u'x');
    setGenderBoxState(w.chkMaskulinum, ticks.masculine);
    setGenderBoxState(w.chkFemininum, ticks.feminine);
    setGenderBoxState(w.chkNeutrum, ticks.neuter);
}

// From "Awaiting correction" on to "Corrected", so that "Neue Frage" is enabled again.
void correctIfNeeded()
{
    if (world->window.cmdKorr->isEnabled())
        world->window.cmdKorr->click();
}

double maxPoints()
{
    return scoreOf(world->window.lblMaxPunkte);
}

// The Load command as the student runs it: the loaded course is dropped and the chosen one read,
// here the same largest course again.
void BM_LoadLargest(benchmark::State &state)
{
    for (auto _ : state)
        world->trainer.loadCourse(world->course.indexPath);
    if (!loadedWholeCourse())
        state.SkipWithError("the largest course did not load completely");
    state.SetBytesProcessed(state.iterations() * world->course.totalBytes);
}

// One timed step in a fresh process: this program run with `arguments`, which prints the
// seconds the step took; none when it failed.
std::optional<double> secondsInFreshProcess(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return std::nullopt;
    bool read = false;
    const double seconds = child.readAllStandardOutput().trimmed().toDouble(&read);
    return read ? std::optional(seconds) : std::nullopt;
}

void timeInFreshProcesses(benchmark::State &state, const QStringList &arguments)
{
    for (auto _ : state) {
        const std::optional<double> seconds = secondsInFreshProcess(arguments);
        if (!seconds) {
            state.SkipWithError("the fresh process failed");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.SetBytesProcessed(state.iterations() * world->course.totalBytes);
}

// The Load command at start-up: each iteration is a fresh process (`--first-load`) that sets up
// the window and the trainer as the program does and then loads the course once, so the heap,
// the page cache's mappings and the code are as cold as a starting trainer meets them. Only the
// load itself is timed, in the child.
void BM_FirstLoadLargest(benchmark::State &state)
{
    timeInFreshProcesses(state, {u"--first-load"_s, world->course.indexPath});
}

// The floor of a first load (`--first-read`): after the same set-up, in a fresh process, every
// file read once into memory of its own, kept to the end as a load keeps its word files.
void BM_FirstReadBytesLargest(benchmark::State &state)
{
    timeInFreshProcesses(state, QStringList{u"--first-read"_s} + world->course.allFiles);
}

void printSeconds(double seconds)
{
    std::printf("%.9f\n", seconds);
}

// The child of BM_FirstLoadLargest: the trainer's set-up, then one timed load.
int firstLoadInFreshProcess(const QString &indexPath)
{
    TrainerRig rig;
    const auto start = std::chrono::steady_clock::now();
    rig.trainer.loadCourse(indexPath);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int words = 0;
    for (const DeclensionSet &set : rig.trainer.state().sets)
        words += set.wordCount();
    if (!rig.prompts.shownTexts.empty() || words != LargeCourse::wordTotal)
        return 1;
    printSeconds(seconds);
    return 0;
}

// The child of BM_FirstReadBytesLargest.
int firstReadInFreshProcess(const QStringList &paths)
{
    TrainerRig rig;
    const DiskFileSource files;
    std::vector<QByteArray> kept;
    kept.reserve(std::size_t(paths.size()));
    const auto start = std::chrono::steady_clock::now();
    for (const QString &path : paths) {
        FileBytes file = files.read(path, maxExerciseFileBytes);
        if (file.status != FileBytes::Status::Read)
            return 1;
        kept.push_back(std::move(file.bytes));
    }
    printSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

// The floor of a reload: opening and reading every file of the course once, as bytes, with
// nothing made of them, over and over in this process. It reads through the loader's own file
// access, which makes the fewest system calls a load can (QFile would add two status calls and a
// buffer copy per file, and so flatter the ratio).
void BM_ReadBytesLargest(benchmark::State &state)
{
    const DiskFileSource files;
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QString &path : world->course.allFiles) {
            const FileBytes file = files.read(path, maxExerciseFileBytes);
            if (file.status != FileBytes::Status::Read)
                state.SkipWithError("a course file cannot be read");
            benchmark::DoNotOptimize(file.bytes.constData());
            bytes += file.bytes.size();
        }
    }
    if (bytes != world->course.totalBytes)
        state.SkipWithError("not every byte of the course was read");
    state.SetBytesProcessed(state.iterations() * world->course.totalBytes);
}

// Each iteration presses "Neue Frage" in the phase where a student does: after a right answer
// ("Solved") or after a correction ("Corrected"). The repaint it causes is part of the command.
void BM_NewQuestion(benchmark::State &state)
{
    frmHaupt &w = world->window;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        correctIfNeeded();
        if (!w.cmdNeu->isEnabled())
            state.SkipWithError("\"Neue Frage\" is not enabled");
        QApplication::processEvents();
        state.ResumeTiming();

        w.cmdNeu->click();
        QApplication::processEvents();

        state.PauseTiming();
        if (!w.cmdCheck->isEnabled())
            state.SkipWithError("\"Neue Frage\" did not open a question");
        answerOpenQuestion(right);
        right = !right;
        w.cmdCheck->click();
        state.ResumeTiming();
    }
}

// Each iteration presses "Prüfen" on a freshly drawn question with an answer typed in, right and
// wrong in turn, so both the scoring and the red marks are measured, with their repaint.
void BM_Check(benchmark::State &state)
{
    frmHaupt &w = world->window;
    bool right = true;
    const double pointsBefore = maxPoints();
    std::int64_t checks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        correctIfNeeded();
        w.cmdNeu->click();
        answerOpenQuestion(right);
        right = !right;
        QApplication::processEvents();
        state.ResumeTiming();

        w.cmdCheck->click();
        QApplication::processEvents();
        ++checks;
    }
    if (maxPoints() - pointsBefore != 3.0 * static_cast<double>(checks))
        state.SkipWithError("not every \"Prüfen\" scored its question");
}

// One round of every command on an open question, with the longest items a course may hold:
// "Neue Frage", "Tipp" (its text; the box itself is answered by the fake prompts), a wrong
// "Prüfen" with its red marks, and "Korrektur", each with its repaint. Their sum bounds the
// slowest of them.
void BM_CommandsLongestItems(benchmark::State &state)
{
    frmHaupt &w = world->window;
    world->trainer.loadCourse(world->longestItemsIndexPath);
    QApplication::processEvents();
    if (!world->prompts.shownTexts.empty() || world->trainer.state().sets.size() != 1)
        state.SkipWithError("the course of the longest items did not load");
    correctIfNeeded();
    for (auto _ : state) {
        w.cmdNeu->click();
        QApplication::processEvents();
        if (!w.cmdCheck->isEnabled() || !w.cmdHelp->isEnabled())
            state.SkipWithError("\"Neue Frage\" did not open a question");
        w.cmdHelp->click();
        QApplication::processEvents();
        state.PauseTiming();
        answerOpenQuestion(false);
        state.ResumeTiming();
        w.cmdCheck->click();
        QApplication::processEvents();
        if (!w.cmdKorr->isEnabled())
            state.SkipWithError("a wrong answer did not await its correction");
        w.cmdKorr->click();
        QApplication::processEvents();
    }
    const bool hintsShown = world->prompts.shownTexts.size() == std::size_t(state.iterations());
    for (const QString &text : world->prompts.shownTexts) {
        if (!text.contains(QString(LoadLimits{}.itemLength, u'b')))
            state.SkipWithError("\"Tipp\" did not show the longest genitive ending");
    }
    if (!hintsShown)
        state.SkipWithError("not every \"Tipp\" showed its text");
    // The other benchmarks work on the largest course.
    world->prompts.shownTexts.clear();
    world->trainer.loadCourse(world->course.indexPath);
}

// A course unzipped with its names in code page 437 bytes (a zip from Windows Explorer): 255 sets
// whose two files each are found only by their rewritten names, in one folder beside 10,000 other
// files. Every name is looked up in that folder.
struct UnzippedCourse {
    static constexpr int sets = 255;
    QTemporaryDir folder;
    QString indexPath;

    UnzippedCourse()
    {
        const std::filesystem::path root = folder.path().toStdString();
        const std::filesystem::path kurs = root / "kurs";
        std::filesystem::create_directories(kurs);
        auto write = [&kurs](const std::string &name, const QByteArray &bytes) {
            std::ofstream(kurs / name, std::ios::binary).write(bytes.constData(), bytes.size());
        };
        for (int i = 0; i < 10000; ++i)
            write("Vokabel-" + std::to_string(i) + "-aus-einem-anderen-Kurs.txt", {});
        QByteArray index;
        for (int i = 0; i < sets; ++i) {
            const QByteArray n = QByteArray::number(i);
            write("\x9a"
                  "bung-" +
                      n.toStdString() + "-Endungen.txt",
                  "a\r\nae\r\nae\r\nam\r\na\r\nae\r\narum\r\nis\r\nas\r\nis\r\n");
            write("\x9a"
                  "bung-" +
                      n.toStdString() + "-W\x94rter.txt",
                  "rosa,ros,f\r\n");
            index += "kurs\\\xDC"
                     "bung-" +
                     n +
                     "-Endungen.txt,A,kurs\\\xDC"
                     "bung-" +
                     n + "-W\xF6rter.txt\r\n";
        }
        indexPath = folder.filePath(u"kurs.ind"_s);
        writeFile(indexPath, index);
    }
};

void BM_LoadUnzippedNamesInLargeFolder(benchmark::State &state)
{
    const UnzippedCourse course;
    DeclensionSets sets;
    LoadResult result;
    for (auto _ : state)
        result = loadIndexFile(course.indexPath, sets);
    if (result.failure || result.wordTotal != UnzippedCourse::sets)
        state.SkipWithError("the unzipped course did not load completely");
}

BENCHMARK(BM_LoadLargest)->Unit(benchmark::kMillisecond)->UseRealTime();
// A process for each iteration: a few iterations per repetition are enough.
BENCHMARK(BM_FirstLoadLargest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_FirstReadBytesLargest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_ReadBytesLargest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewQuestion)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Check)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CommandsLongestItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadUnzippedNamesInLargeFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, and each benchmark's median wall-clock time per iteration, in seconds (its
// only run's time when it ran once).
class MedianReporter final : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {} // plain text: make bench reads it back

    std::map<std::string, double> medians;
    std::map<std::string, std::string> errors;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string &name = run.run_name.function_name;
            if (run.error_occurred)
                errors[name] = run.error_message;
            else if ((run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") ||
                     (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                medians[name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Prints one goal as "goal: TEXT: FIGURE: met|MISSED" and says whether it is met.
bool reportGoal(const std::string &text, const std::string &figure, bool met)
{
    std::printf("goal: %s: %s: %s\n", text.c_str(), figure.c_str(), met ? "met" : "MISSED");
    return met;
}

std::string milliseconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
}

// The goals of the benchmarks that ran (a --benchmark_filter may leave some out).
bool reportGoals(const MedianReporter &reporter)
{
    bool met = true;
    for (const auto &[name, message] : reporter.errors) {
        std::printf("goal: %s ran without error: %s: MISSED\n", name.c_str(), message.c_str());
        met = false;
    }
    auto median = [&reporter](const char *name) {
        const auto found = reporter.medians.find(name);
        return found == reporter.medians.end() ? -1.0 : found->second;
    };
    const double load = median("BM_LoadLargest");
    const double firstLoad = median("BM_FirstLoadLargest");
    const double read = median("BM_ReadBytesLargest");
    const double firstRead = median("BM_FirstReadBytesLargest");
    const double newQuestion = median("BM_NewQuestion");
    const double check = median("BM_Check");
    const double longest = median("BM_CommandsLongestItems");
    const double unzipped = median("BM_LoadUnzippedNamesInLargeFolder");
    char figure[192];
    if (firstLoad >= 0 && firstRead > 0) {
        // Like with like: both in a fresh process after the same set-up, so what the fresh
        // process costs either way (its heap's first pages, cold caches) is on both sides.
        std::snprintf(figure, sizeof figure,
                      "%.2fx (first load %s, first read %s; %.2fx the read in this process, "
                      "%s)",
                      firstLoad / firstRead, milliseconds(firstLoad).c_str(),
                      milliseconds(firstRead).c_str(), read > 0 ? firstLoad / read : 0.0,
                      read > 0 ? milliseconds(read).c_str() : "not run");
        met &= reportGoal("First load of the largest course in a fresh process within 2x reading "
                          "its bytes in a fresh process (aim 1.5x)",
                          figure, firstLoad <= 2 * firstRead);
    }
    if (load >= 0 && read > 0) {
        std::snprintf(figure, sizeof figure, "%.2fx (reload %s, read %s)", load / read,
                      milliseconds(load).c_str(), milliseconds(read).c_str());
        met &= reportGoal("Reload of the largest course within 2x reading its bytes", figure,
                          load <= 2 * read);
    }
    if (newQuestion >= 0)
        met &=
            reportGoal("\"Neue Frage\" under 1 ms", milliseconds(newQuestion), newQuestion < 1e-3);
    if (check >= 0)
        met &= reportGoal("\"Prüfen\" under 1 ms", milliseconds(check), check < 1e-3);
    if (longest >= 0)
        met &= reportGoal("No command over 100 ms on the longest items (\"Neue Frage\", \"Tipp\", "
                          "\"Prüfen\" and \"Korrektur\" together)",
                          milliseconds(longest), longest < 0.1);
    if (unzipped >= 0)
        met &= reportGoal("Load of 255 sets found by their unzipped names in a folder of 10,000 "
                          "files under 100 ms",
                          milliseconds(unzipped), unzipped < 0.1);
    return met;
}

} // namespace

int main(int argc, char *argv[])
{
    // `bench_load --write-course DIR` only writes the course, for the start-up measurements.
    if (argc == 3 && std::string(argv[1]) == "--write-course") {
        QCoreApplication app(argc, argv);
        const LargeCourse course = writeLargeCourse(QString::fromLocal8Bit(argv[2]));
        std::printf("%s\n", qPrintable(course.indexPath));
        return 0;
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--first-load")
        return firstLoadInFreshProcess(QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && std::string(argv[1]) == "--first-read")
        return firstReadInFreshProcess(QCoreApplication::arguments().mid(2));

    // Medians of nine repetitions unless the command line says otherwise (later flags win).
    std::vector<char *> args{argv[0]};
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    // The repetitions of all benchmarks run interleaved, so a change in the machine's load while
    // they run tilts no ratio of two of them.
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetitions.data());
    args.push_back(aggregatesOnly.data());
    args.push_back(interleaved.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    auto shared = std::make_unique<World>();
    world = shared.get();
    if (!loadedWholeCourse()) {
        std::fprintf(stderr, "the largest course did not load at start-up\n");
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool met = reportGoals(reporter);
    world = nullptr;
    return met ? 0 : 1;
}
