// SPDX-License-Identifier: GPL-3.0-or-later
// kursbau's reading of a vocabulary list and its lexicon check, on fuzzer-made texts. The input is
// split at "%%%%" into the list's bytes, a modeles.la, a lemmes.la and an irregs.la. Besides the
// sanitizers' checks, the course's promises are checked: every noun has a nominative and a stem, no
// set holds more than 255 words or a nominative twice, every message names the list and a line, and
// the course's files, loaded by the trainer's own reader, give exactly the planned sets, every word
// with its gender and its ten forms.

#include "fuzz_support.h"
#include "kursbau/collatinus_lexicon.h"
#include "kursbau/course_files.h"
#include "kursbau/course_plan.h"
#include "kursbau/lexicon_check.h"

#include "data/memory_file_source.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

void requireNamesListAndLine(const QStringList &messages)
{
    for (const QString &message : messages) {
        FUZZ_REQUIRE(message.contains(u"(Datei f.txt, Zeile "_s));
        FUZZ_REQUIRE(message.endsWith(u')'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::splitParts(fuzz::bytesOf(data, size), 4);
    const CoursePlan plan = planCourse(u"f.txt"_s, vocabularyText(parts.value(0)));
    requireNamesListAndLine(plan.warnings);
    FUZZ_REQUIRE(plan.placementTexts.size() == static_cast<qsizetype>(plan.nouns.size()));
    std::size_t placed = 0;
    for (const auto &[set, nouns] : plan.filledSets()) {
        placed += nouns.size();
        FUZZ_REQUIRE(nouns.size() <= 255);
        QSet<QString> nominatives;
        for (const PlacedNoun *noun : nouns) {
            FUZZ_REQUIRE(!noun->entry.nominative.isEmpty() && !noun->placement.stem.isEmpty());
            FUZZ_REQUIRE(!nominatives.contains(noun->entry.nominative));
            nominatives.insert(noun->entry.nominative);
        }
    }
    FUZZ_REQUIRE(placed == plan.nouns.size());

    // The round trip kursbau makes before it reports success, from memory instead of the disk.
    if (!plan.nouns.empty()) {
        MemoryFileSource files;
        for (const CourseFile &file : courseFiles(plan, u"f.ind"_s))
            files.put(u"/k/"_s + file.name, file.bytes);
        DeclensionSets sets;
        const LoadResult load = CourseReader(files, u"/k/f.ind"_s).load(sets);
        const std::optional<QString> difference = courseDifference(plan, load, sets);
        if (difference)
            std::fprintf(stderr, "%s\n", qPrintable(*difference));
        FUZZ_REQUIRE(!difference);
    }

    if (parts.size() >= 3) {
        const std::optional<CollatinusLexicon> lexicon = CollatinusLexicon::fromTexts(
            QString::fromUtf8(parts.at(1)), QString::fromUtf8(parts.at(2)),
            QString::fromUtf8(parts.value(3)));
        if (lexicon) {
            const LexiconFindings findings = checkAgainstLexicon(plan, u"f.txt"_s, *lexicon);
            requireNamesListAndLine(findings.warnings);
            requireNamesListAndLine(findings.notes);
        }
    }
    return 0;
}
