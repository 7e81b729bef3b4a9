// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace beugung {

// Debian's collatinus lexicon, read at run time from its data folder: lemmes.la (lemma, paradigm
// model, stems, gender), modeles.la (the paradigms, with inheritance) and irregs.la (irregular
// forms, which replace the paradigm's where marked "*", else stand beside them). Forms are
// compared as plain letters: without length marks, with i for j and u for v, in lower case.
class CollatinusLexicon {
public:
    static constexpr int formCount = 12; // nominative, vocative, accusative, genitive, dative,
                                         // ablative; singular then plural

    struct Noun {
        QString lemma; // as the lexicon writes it
        QString model;
        std::optional<GenderCode> gender; // none where the lexicon gives none
        bool isNoun = false;              // declined by a noun's model, or with a gender
        bool pluralOnly = false;
        int frequency = 0;
        std::array<QStringList, formCount> forms;   // forms[morpho - 1] in plain letters
        std::array<QStringList, formCount> written; // the same forms as the lexicon spells them
        std::array<bool, formCount> irregular{};    // forms taken from irregs.la
    };

    // The default data folder of the Debian package.
    static QString defaultFolder();

    // Empty, with the German reason in `error`, when the folder lacks the two files.
    static std::optional<CollatinusLexicon> load(const QString &folder, QString &error);

    // The lexicon of the files' texts; empty when the models or the lemmas hold no entry.
    static std::optional<CollatinusLexicon> fromTexts(const QString &models, const QString &lemmas,
                                                      const QString &irregulars = {});

    // Every lemma written like `word` (homonyms, also proper names), with its forms.
    std::vector<Noun> lookUp(const QString &word) const;

    // The same entry with another paradigm model (to mend a known slip of the lexicon).
    Noun declinedAs(const Noun &noun, const QString &model) const;

    static QString plain(const QString &text);
    // One letter of a text without marks as plain() gives it.
    static QChar plainLetter(QChar c);
    // Without length marks and homonym numbers, j written as i ("Iuppiter"), case and v kept.
    static QString spelled(const QString &text);

private:
    struct Ending {
        int radical;
        QString text;
    };
    struct Model {
        QHash<int, QString> radicalRules; // "2,0", "K" or "-"
        bool noun = false;                // pos:n
        std::array<std::vector<Ending>, formCount> endings;
    };
    struct Lemma {
        QString key; // as irregs.la names it: plain, with its homonym number
        QString written;
        QStringList canonicalForms;
        QString model;
        QStringList givenStems; // radical 1 as the lemma line gives it
        QString info;
        int frequency = 0;
    };

    void readModels(const QString &text);
    void readLemmas(const QString &text);
    void readIrregulars(const QString &text);
    Noun nounOf(const Lemma &lemma, const QString &model) const;

    QHash<QString, Model> m_models;
    QHash<QString, std::vector<Lemma>> m_lemmas; // by plain lower-case lemma
    struct Irregular {
        QString form; // spelled
        std::vector<int> morphos;
        bool exclusive = false;
    };
    QHash<QString, std::vector<Irregular>> m_irregulars; // by lemma key
};

} // namespace beugung
