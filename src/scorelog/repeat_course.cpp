// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/repeat_course.h"

#include "data/code_page_1252.h"
#include "data/text_decoding.h"
#include "scorelog/append_failure_text.h"
#include "scorelog/file_size_signal_held.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QSysInfo>
#include <chrono>
#include <thread>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

const QByteArray stateSignature = QByteArrayLiteral("Beugungstraining: Stand der Wiederholung");

QString wordKey(const QString &nominative, const QString &stem, GenderCode gender,
                const std::array<QString, 10> &endings)
{
    // Each text with its length in front, so no two words share a key.
    QString key = QString::number(static_cast<int>(gender));
    for (const QString *text : {&nominative, &stem})
        key += u'|' + QString::number(text->size()) + u':' + *text;
    for (const QString &ending : endings)
        key += u'|' + QString::number(ending.size()) + u':' + ending;
    return key;
}

QString keyOf(const RepeatWord &word)
{
    return wordKey(word.word.nominative, word.word.stem, word.word.gender, word.endings);
}

QString keyOf(const AnswerRecord &answer)
{
    return wordKey(answer.word.nominative, answer.word.stem, answer.word.gender, answer.endings);
}

// The bytes of an exercise file holding `text`: code page 1252 when that holds it exactly and
// the loader reads it back as such, else UTF-8 behind its byte-order mark.
QByteArray exerciseFileBytes(const QString &text)
{
    const QByteArray cp1252 = encodeCodePage1252(text);
    if (decodeExerciseText(cp1252) == text)
        return cp1252;
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString numbered(const QString &stem, int number)
{
    return repeatCourseFolderName + u'/' + stem + u'-' +
           QString::number(number).rightJustified(3, u'0') + u".txt"_s;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray fieldBytes(const QString &text)
{
    return answerLogField(text).toUtf8();
}

QString fieldText(const QByteArray &field)
{
    return answerLogFieldText(QString::fromUtf8(field));
}

// A new name in a folder lasts a crash only once the folder itself is on the disk. Windows keeps
// a folder's names with its files.
void syncFolder([[maybe_unused]] const QString &folder)
{
#ifndef Q_OS_WIN
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

QString notOursText(const QString &path)
{
    return u"Die Wiederholung (Wiederholung.ind) wurde nicht geschrieben: Die Datei „%1“ stammt "
           u"nicht vom Beugungstrainer oder wurde seitdem geändert; sie bleibt, wie sie ist. "
           u"Benennen Sie sie um oder löschen Sie sie, damit der Trainer die Wiederholung "
           u"wieder schreiben kann."_s.arg(path);
}

QString writeFailedText(const QString &path, const QString &reason)
{
    return u"Die Wiederholung (Wiederholung.ind) konnte nicht vollständig geschrieben werden: "
           u"Datei „%1“: %2."_s.arg(path, reason);
}

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return writeFailedText(path, file.errorString());
    return std::nullopt;
}

// What stands at `path`: nothing, a regular file's hash, or something else (a folder, a FIFO).
struct OnDisk {
    bool exists = false;
    bool regular = false;
    QByteArray hash;
};

OnDisk lookAt(const QString &path)
{
    OnDisk found;
    const QFileInfo info(path);
    found.exists = info.exists() || info.isSymLink();
    // A link is never the trainer's: it writes files.
    found.regular = info.isFile() && !info.isSymLink();
    if (!found.regular)
        return found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        found.regular = false;
        return found;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    found.hash = hash.result().toHex();
    return found;
}

} // namespace

bool RepeatWord::sameWord(const AnswerRecord &answer) const
{
    return word.nominative == answer.word.nominative && word.stem == answer.word.stem &&
           word.gender == answer.word.gender && endings == answer.endings;
}

void applyAnswers(std::vector<RepeatWord> &words, const std::vector<AnswerRecord> &answers)
{
    QHash<QString, std::size_t> placeOf;
    for (std::size_t i = 0; i < words.size(); ++i)
        placeOf.insert(keyOf(words[i]), i);
    std::vector<bool> left(words.size(), false);
    for (const AnswerRecord &answer : answers) {
        const QString key = keyOf(answer);
        auto place = placeOf.find(key);
        if (place != placeOf.end() && left[*place]) {
            // Left the course earlier in this run and missed again: it comes back at the end.
            placeOf.erase(place);
            place = placeOf.end();
        }
        if (place == placeOf.end()) {
            if (answer.perfect())
                continue;
            placeOf.insert(key, words.size());
            words.push_back({answer.setName, answer.endings, answer.word, 0});
            left.push_back(false);
            continue;
        }
        RepeatWord &word = words[*place];
        word.setName = answer.setName;
        if (!answer.perfect()) {
            word.perfectSince = 0;
        } else if (++word.perfectSince >= perfectAnswersToLeave) {
            left[*place] = true;
        }
    }
    std::vector<RepeatWord> kept;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (!left[i])
            kept.push_back(std::move(words[i]));
    words = std::move(kept);
}

QString exerciseItem(const QString &text)
{
    // U+FEFF at the start of a file would be taken for its byte-order mark.
    const bool markFirst = !text.isEmpty() && text.front() == QChar(0xfeff);
    // A double quote inside an item can only have been read from an unquoted one; the blank in
    // front of it, which the reader skips, keeps a leading U+FEFF off the file's start.
    if (text.contains(u'"'))
        return markFirst ? u' ' + text : text;
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    if (text.contains(u',') ||
        (!text.isEmpty() && (blank(text.front()) || blank(text.back()) || markFirst)))
        return u'"' + text + u'"';
    return text;
}

std::vector<CourseFile> repeatCourseFiles(const std::vector<RepeatWord> &words)
{
    if (words.empty())
        return {};
    // The sets in the order their first word came into the course.
    struct Group {
        const RepeatWord *first;
        std::vector<const RepeatWord *> words;
    };
    std::vector<Group> groups;
    QHash<QString, std::size_t> groupOf;
    for (const RepeatWord &word : words) {
        QString key = QString::number(word.setName.size()) + u':' + word.setName;
        for (const QString &ending : word.endings)
            key += u'|' + QString::number(ending.size()) + u':' + ending;
        auto place = groupOf.constFind(key);
        if (place == groupOf.cend()) {
            place = groupOf.insert(key, groups.size());
            groups.push_back({&word, {}});
        }
        groups[*place].words.push_back(&word);
    }

    std::vector<CourseFile> files;
    QString index;
    int lines = 0;
    int wordsWritten = 0;
    for (std::size_t g = 0; g < groups.size() && lines < maxSets; ++g) {
        const Group &group = groups[g];
        const QString endingsName = numbered(u"Endungen"_s, static_cast<int>(g) + 1);
        QString endings;
        for (const QString &ending : group.first->endings)
            endings += exerciseItem(ending) + u"\r\n"_s;
        files.push_back({endingsName, exerciseFileBytes(endings)});
        for (std::size_t start = 0;
             start < group.words.size() && lines < maxSets && wordsWritten < 32767;
             start += DeclensionSet::maxWords) {
            const QString wordsName = numbered(u"Woerter"_s, ++lines);
            QString list;
            for (std::size_t i = start; i < group.words.size() &&
                                        i < start + DeclensionSet::maxWords && wordsWritten < 32767;
                 ++i, ++wordsWritten) {
                const WordEntry &word = group.words[i]->word;
                list += exerciseItem(word.nominative) + u',' + exerciseItem(word.stem) + u',' +
                        genderTokenText(word.gender) + u"\r\n"_s;
            }
            files.push_back({wordsName, exerciseFileBytes(list)});
            // "\" is the Windows separator, which the loader reads as one everywhere.
            QString endingsPath = endingsName;
            QString wordsPath = wordsName;
            index += endingsPath.replace(u'/', u'\\') + u',' + exerciseItem(group.first->setName) +
                     u',' + wordsPath.replace(u'/', u'\\') + u"\r\n"_s;
        }
    }
    files.insert(files.begin(), {repeatCourseFileName, exerciseFileBytes(index)});
    return files;
}

QByteArray repeatStateText(const RepeatState &state)
{
    QByteArray text = stateSignature + "\r\n";
    for (const WrittenFile &file : state.files)
        text += "Datei\t" + fieldBytes(file.name) + '\t' + file.writtenHash + '\t' +
                file.formerHash + "\r\n";
    for (const RepeatWord &word : state.words) {
        text += "Wort\t" + QByteArray::number(word.perfectSince) + '\t' +
                fieldBytes(genderTokenText(word.word.gender)) + '\t' +
                fieldBytes(word.word.nominative) + '\t' + fieldBytes(word.word.stem) + '\t' +
                fieldBytes(word.setName);
        for (const QString &ending : word.endings)
            text += '\t' + fieldBytes(ending);
        text += "\r\n";
    }
    return text;
}

std::optional<RepeatState> parseRepeatState(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || !lines.back().isEmpty())
        return std::nullopt; // cut short
    lines.removeLast();
    RepeatState state;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (!line.endsWith('\r'))
            return std::nullopt;
        line.chop(1);
        if (i == 0) {
            if (line != stateSignature)
                return std::nullopt;
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 4 && fields[0] == "Datei") {
            state.files.push_back({fieldText(fields[1]), fields[2], fields[3]});
        } else if (fields.size() == 16 && fields[0] == "Wort") {
            bool ok = false;
            RepeatWord word;
            word.perfectSince = fields[1].toInt(&ok);
            if (!ok || word.perfectSince < 0 || word.perfectSince >= perfectAnswersToLeave)
                return std::nullopt;
            const QString gender = fieldText(fields[2]);
            word.word.gender = genderFromToken(gender.toLatin1());
            if (genderTokenText(word.word.gender) != gender)
                return std::nullopt;
            word.word.nominative = fieldText(fields[3]);
            word.word.stem = fieldText(fields[4]);
            word.setName = fieldText(fields[5]);
            for (std::size_t k = 0; k < word.endings.size(); ++k)
                word.endings[k] = fieldText(fields[static_cast<qsizetype>(6 + k)]);
            state.words.push_back(std::move(word));
        } else {
            return std::nullopt;
        }
    }
    if (lines.isEmpty())
        return std::nullopt;
    return state;
}

std::optional<QString> updateRepeatCourse(const QString &folder, const QString &lockPath,
                                          const std::vector<AnswerRecord> &answers,
                                          const ScoreLogWait &whileLocked)
{
    const auto pathOf = [&folder](const QString &name) -> QString { return folder + u'/' + name; };
    // Two trainers ending at once take turns; one that cannot lock (another program holds the
    // lock for long, a folder that takes no new file) goes ahead, as the window is closing.
    const FileSizeSignalHeld fileSizeSignal;
    QLockFile lock(lockPath);
    lock.setStaleLockTime(30000);
    constexpr std::chrono::milliseconds bound(3000), pause(50);
    const auto start = std::chrono::steady_clock::now();
    while (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError &&
           std::chrono::steady_clock::now() - start < bound) {
        if (!whileLocked) {
            std::this_thread::sleep_for(pause);
            continue;
        }
        qint64 pid = 0;
        QString host, application;
        LockHolder holder;
        if (lock.getLockInfo(&pid, &host, &application) && host == QSysInfo::machineHostName()) {
            holder.process = static_cast<pid_t>(pid);
            holder.command = application.toUtf8();
        }
        if (!whileLocked(lockWaitText(pathOf(repeatCourseFileName), holder, bound,
                                      u"Die Wörter zum Wiederholen"_s),
                         pause))
            break;
    }

    RepeatState state;
    const QString statePath = pathOf(repeatStateFileName);
    const OnDisk stateOnDisk = lookAt(statePath);
    if (stateOnDisk.exists) {
        QFile file(statePath);
        std::optional<RepeatState> read;
        // Far above any state a course can carry (a course loads at most 64 MiB of files).
        constexpr qint64 stateLimit = qint64(64) << 20;
        if (stateOnDisk.regular && file.open(QIODevice::ReadOnly) && file.size() <= stateLimit)
            read = parseRepeatState(file.read(stateLimit + 1));
        if (!read)
            return notOursText(statePath);
        state = std::move(*read);
    }
    applyAnswers(state.words, answers);
    const std::vector<CourseFile> course = repeatCourseFiles(state.words);

    // Every file this update would replace or remove must be one the trainer wrote.
    QHash<QString, WrittenFile> recorded;
    for (const WrittenFile &file : state.files)
        recorded.insert(file.name, file);
    QHash<QString, OnDisk> found;
    QStringList names;
    for (const CourseFile &file : course)
        names << file.name;
    for (const WrittenFile &file : state.files)
        if (!names.contains(file.name))
            names << file.name;
    for (const QString &name : names) {
        const OnDisk onDisk = lookAt(pathOf(name));
        if (!onDisk.exists)
            continue;
        const auto record = recorded.constFind(name);
        const bool ours = onDisk.regular && record != recorded.cend() &&
                          (onDisk.hash == record->writtenHash || onDisk.hash == record->formerHash);
        if (!ours)
            return notOursText(pathOf(name));
        found.insert(name, onDisk);
    }

    RepeatState next{state.words, {}};
    for (const CourseFile &file : course)
        next.files.push_back({file.name, sha256(file.bytes), found.value(file.name).hash});
    for (const WrittenFile &file : state.files)
        if (found.contains(file.name) &&
            std::none_of(course.cbegin(), course.cend(),
                         [&](const CourseFile &wanted) { return wanted.name == file.name; }))
            next.files.push_back({file.name, {}, found.value(file.name).hash});

    // The trainer makes that folder itself: a link in its place (planted in a folder others may
    // write, say) would steer the files elsewhere.
    const QString courseFolder = pathOf(repeatCourseFolderName);
    if (QFileInfo(courseFolder).isSymLink())
        return notOursText(courseFolder);
    if (!course.empty()) {
        if (!QDir().mkpath(courseFolder))
            return writeFailedText(courseFolder, u"der Ordner lässt sich nicht anlegen"_s);
        // The record first: whatever stops the renames below, each file is then one it names.
        if (std::optional<QString> failure = writeFile(statePath, repeatStateText(next)))
            return failure;
    }
    for (const CourseFile &file : course) {
        if (found.value(file.name).hash == sha256(file.bytes))
            continue;
        if (std::optional<QString> failure = writeFile(pathOf(file.name), file.bytes))
            return failure;
    }
    for (const WrittenFile &file : next.files)
        if (file.writtenHash.isEmpty())
            QFile::remove(pathOf(file.name));
    if (course.empty()) {
        if (!stateOnDisk.exists)
            return std::nullopt; // there was no course, and there is none
        QFile::remove(statePath);
        QDir().rmdir(courseFolder); // only when nothing else is in it
    } else {
        syncFolder(courseFolder);
    }
    syncFolder(folder);
    return std::nullopt;
}

} // namespace beugung
