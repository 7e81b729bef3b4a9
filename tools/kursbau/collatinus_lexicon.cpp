// SPDX-License-Identifier: GPL-3.0-or-later
#include "collatinus_lexicon.h"

#include "latin_text.h"

#include <QDir>
#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// lemmes.la is about 2 MB; anything far larger is not the lexicon.
constexpr qint64 maxFileBytes = 64 << 20;

// Turns the lexicon's three texts into hash tables and works out a noun's twelve forms from them
// on demand. load() reads the files and fromTexts() fills the tables; nothing is declined yet.
// lookUp() and declinedAs() both end in nounOf(), which joins stems to the model's endings and
// then applies the irregular forms. Lemmas are filed without their homonym number, so homonyms
// share an entry, while irregular forms are filed with it. The models' text is read in one pass: a
// parent or constant must stand before its first use.
std::optional<QString> readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileBytes)
        return std::nullopt;
    // The limit is given again because size() can be 0 for a special file, which would pass the
    // check above.
    return QString::fromUtf8(file.read(maxFileBytes));
}

// "1-3,7-9" gives 1, 2, 3, 7, 8, 9; only the twelve noun forms are kept.
std::vector<int> morphos(QStringView intervals)
{
    std::vector<int> result;
    // Numbers keep their written order, since readModels pairs the first one with the first
    // ending, the second with the second and so on. Text that is no number counts as 0, so "5-x"
    // gives nothing.
    for (QStringView part : intervals.split(u',', Qt::SkipEmptyParts)) {
        const QList<QStringView> bounds = part.split(u'-');
        const int first = bounds.at(0).toInt();
        const int last = bounds.size() > 1 ? bounds.at(1).toInt() : first;
        // The bounds keep m - 1 a valid index into arrays of formCount entries: "11-14" gives 11
        // and 12.
        for (int m = std::max(first, 1); m <= last && m <= CollatinusLexicon::formCount; ++m)
            result.push_back(m);
    }
    return result;
}

} // namespace

QString CollatinusLexicon::defaultFolder()
{
    return u"/usr/share/collatinus/data"_s;
}

namespace {

// Length marks and homonym numbers off, the lexicon's Cyrillic short y as y.
QString withoutMarks(const QString &text, bool keepDigits)
{
    // Plain ASCII letters have nothing to take off; most of the course's forms are such.
    if (std::all_of(text.cbegin(), text.cend(),
                    [](QChar c) { return c.unicode() < 0x80 && !c.isDigit(); }))
        return text;
    QString result;
    // Decomposing splits "ā" into "a" and a combining mark, which the loop drops. The Cyrillic
    // short y likewise falls apart into U+0443 and a breve, so the test for the bare letter below
    // matches only because of this step.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    result.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.isMark() || (!keepDigits && c.isDigit()))
            continue;
        if (c == QChar(0x0443)) // the lexicon writes a short y as Cyrillic ў
            c = u'y';
        else if (c == QChar(0x0423))
            c = u'Y';
        result += c;
    }
    return result;
}

// Works letter for letter and leaves marks alone, so callers pass text that has been through
// withoutMarks() or spelled().
QString plainLetters(QString text)
{
    for (QChar &c : text)
        c = CollatinusLexicon::plainLetter(c);
    return text;
}

} // namespace

QChar CollatinusLexicon::plainLetter(QChar c)
{
    if (c == u'j' || c == u'J')
        return u'i';
    if (c == u'v' || c == u'V')
        return u'u';
    return c.toLower();
}

// "Vĕnŭs2" becomes "uenus": marks and digit go first, then v turns into u and the rest into lower
// case.
QString CollatinusLexicon::plain(const QString &text)
{
    return plainLetters(withoutMarks(text, false));
}

QString CollatinusLexicon::spelled(const QString &text)
{
    QString result = withoutMarks(text, false);
    for (QChar &c : result) {
        if (c == u'j')
            c = u'i';
        else if (c == u'J')
            c = u'I';
    }
    return result;
}

std::optional<CollatinusLexicon> CollatinusLexicon::load(const QString &folder, QString &error)
{
    const QDir dir(folder);
    const std::optional<QString> models = readText(dir.filePath(u"modeles.la"_s));
    const std::optional<QString> lemmas = readText(dir.filePath(u"lemmes.la"_s));
    // Older packages lack the irregular forms; the paradigms still hold.
    const QString irregulars = readText(dir.filePath(u"irregs.la"_s)).value_or(QString());
    if (!models || !lemmas) {
        error = u"Das Lexikon von Collatinus fehlt: "_s + dir.filePath(u"lemmes.la"_s) +
                u" und "_s + dir.filePath(u"modeles.la"_s) +
                u" lassen sich nicht lesen. Installieren mit: sudo apt install collatinus"_s;
        return std::nullopt;
    }
    std::optional<CollatinusLexicon> lexicon = fromTexts(*models, *lemmas, irregulars);
    // `error` is written only on the two failing paths; after a success it still holds what the
    // caller had in it.
    if (!lexicon)
        error = u"Das Lexikon in "_s + folder + u" enthält keine Einträge"_s;
    return lexicon;
}

std::optional<CollatinusLexicon> CollatinusLexicon::fromTexts(const QString &models,
                                                              const QString &lemmas,
                                                              const QString &irregulars)
{
    CollatinusLexicon lexicon;
    // The three readers fill separate tables and don't look into each other's. A lemma that names
    // an unknown model is therefore kept, and nounOf() deals with it.
    lexicon.readModels(models);
    lexicon.readLemmas(lemmas);
    lexicon.readIrregulars(irregulars);
    if (lexicon.m_lemmas.isEmpty() || lexicon.m_models.isEmpty())
        return std::nullopt;
    return lexicon;
}

void CollatinusLexicon::readModels(const QString &text)
{
    QHash<QString, QStringList> constants;
    // Points into m_models, where an insertion may move the entries. It stays valid because the
    // only insertion is at a "modele" line, which sets the pointer anew.
    Model *model = nullptr;
    for (QStringView rawLine : textLines(text)) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'!'))
            continue;
        if (line.startsWith(u'$')) {
            const qsizetype equals = line.indexOf(u'=');
            // The name between "$" and "=" needs at least one letter: "$ab=x;y" has its "=" at 3
            // and stores x and y under "ab".
            if (equals > 1)
                constants.insert(line.sliced(1, equals - 1).toString(),
                                 line.sliced(equals + 1).toString().split(u';'));
            continue;
        }
        const QList<QStringView> fields = line.split(u':');
        const QStringView key = fields.at(0);
        if (key == u"modele" && fields.size() > 1) {
            // A name that comes twice starts again from an empty model, so the later block wins.
            model = &m_models[fields.at(1).toString()];
            *model = Model{};
            continue;
        }
        if (!model)
            continue;
        // Copies the parent as it stands now, over whatever this model has read so far, so "pere"
        // must come before the model's own lines. An unknown parent gives an empty model.
        if (key == u"pere" && fields.size() > 1) {
            *model = m_models.value(fields.at(1).toString());
        } else if (key == u"pos" && fields.size() > 1) {
            // Any other value also clears a flag taken over from the parent.
            model->noun = fields.at(1) == u"n";
        } else if (key == u"R" && fields.size() > 2) {
            // insert() replaces a rule with the same number, so the model's own rule beats the
            // inherited one.
            model->radicalRules.insert(fields.at(1).toInt(), fields.at(2).toString());
        } else if (key == u"abs" && fields.size() > 1) {
            // Takes away endings set earlier, usually the parent's, for forms that this model
            // lacks.
            for (int m : morphos(fields.at(1)))
                model->endings.at(m - 1).clear();
        } else if ((key == u"des" || key == u"des+") && fields.size() > 3) {
            // An item holding $name stands for the constant's items, each with the same prefix.
            QStringList items;
            // With "$ab=us;um" the item "i$ab" becomes "ius" and "ium". The name runs to the end
            // of the item, and an unknown name adds no item.
            for (QStringView item : fields.at(3).split(u';')) {
                const qsizetype dollar = item.indexOf(u'$');
                if (dollar < 0) {
                    items << item.toString();
                    continue;
                }
                for (const QString &value : constants.value(item.sliced(dollar + 1).toString()))
                    items << item.first(dollar) + value;
            }
            if (items.isEmpty())
                continue;
            const int radical = fields.at(2).toInt();
            const std::vector<int> targets = morphos(fields.at(1));
            // Three forms with the items "a;b" get a, b and b: for i = 2 the index is min(2, 1) =
            // 1.
            for (std::size_t i = 0; i < targets.size(); ++i) {
                // The last ending stands for the ones left out at the end of the list.
                const QString &item =
                    items.at(std::min<qsizetype>(static_cast<qsizetype>(i), items.size() - 1));
                std::vector<Ending> &endings = model->endings.at(targets[i] - 1);
                // "des" replaces the endings a form has so far, "des+" adds to them. Clearing
                // before the loop over the variants keeps all variants of this item.
                if (key == u"des")
                    endings.clear();
                // Commas part variants of the same form. "-" is the empty ending, which leaves the
                // bare stem as the form.
                for (QStringView variant : QStringView(item).split(u',')) {
                    const QString ending =
                        variant == u"-" ? QString() : spelled(variant.toString());
                    endings.push_back({radical, ending});
                }
            }
        }
    }
}

void CollatinusLexicon::readLemmas(const QString &text)
{
    for (QStringView line : textLines(text)) {
        if (line.isEmpty() || line.startsWith(u'!'))
            continue;
        const QList<QStringView> fields = line.split(u'|');
        if (fields.size() < 5)
            continue;
        Lemma lemma;
        const QStringView head = fields.at(0);
        const qsizetype equals = head.indexOf(u'=');
        // "a=b,c" gives the written form a and the canonical forms b and c. Without "=" the
        // written form serves as the canonical one too; a homonym number in it goes when nounOf()
        // calls spelled().
        lemma.written = (equals < 0 ? head : head.first(equals)).toString();
        lemma.key = plainLetters(withoutMarks(lemma.written, true));
        lemma.canonicalForms = (equals < 0 ? lemma.written : head.sliced(equals + 1).toString())
                                   .split(u',', Qt::SkipEmptyParts);
        lemma.model = fields.at(1).toString();
        // An empty field leaves the list empty, and nounOf() then builds radical 1 by the model's
        // rule.
        if (!fields.at(2).isEmpty())
            lemma.givenStems = fields.at(2).toString().split(u',', Qt::SkipEmptyParts);
        lemma.info = fields.at(4).toString();
        lemma.frequency = fields.size() > 5 ? fields.at(5).trimmed().toInt() : 0;
        // Homonyms such as "x" and "x2" gather under one key in the order of the file, and
        // lookUp() returns them in that order.
        m_lemmas[plain(lemma.written)].push_back(std::move(lemma));
    }
}

CollatinusLexicon::Noun CollatinusLexicon::nounOf(const Lemma &lemma,
                                                  const QString &modelName) const
{
    Noun noun;
    QString name = lemma.written;
    // Only the digits at the end go. Length marks stay in noun.lemma, so declinedAs() has to put
    // it through plain() to find the entry again.
    while (!name.isEmpty() && name.back().isDigit())
        name.chop(1);
    noun.lemma = name;
    noun.model = modelName;
    noun.frequency = lemma.frequency;

    // The gender stands after the genitive: "is, m. et f.", "entis, comm.", "orum, n. pl.".
    const qsizetype comma = lemma.info.indexOf(u',');
    QStringList tokens;
    QString token;
    // Without a comma indexOf() gives -1 and the scan starts at 0. Runs of small letters become
    // whole tokens, so "comm" is not taken for "m"; "is, m. et f." gives m, et and f.
    for (QChar c : QStringView(lemma.info).sliced(comma + 1)) {
        if (c >= u'a' && c <= u'z') {
            token += c;
        } else if (!token.isEmpty()) {
            tokens << token;
            token.clear();
        }
    }
    if (!token.isEmpty())
        tokens << token;
    const bool masculine = tokens.contains(u"m"_s);
    const bool feminine = tokens.contains(u"f"_s);
    // This comes first because a lemma with both m and f would otherwise end as masculine. With
    // none of the tokens the gender stays empty.
    if (tokens.contains(u"comm"_s) || (masculine && feminine))
        noun.gender = GenderCode::Common;
    else if (masculine)
        noun.gender = GenderCode::Masculine;
    else if (feminine)
        noun.gender = GenderCode::Feminine;
    else if (tokens.contains(u"n"_s))
        noun.gender = GenderCode::Neuter;
    noun.pluralOnly = tokens.contains(u"pl"_s);
    noun.isNoun = noun.gender.has_value();

    const auto found = m_models.constFind(modelName);
    // Without its model the noun keeps the gender and frequency found so far but gets no forms,
    // not even irregular ones.
    if (found == m_models.cend())
        return noun;
    const Model &model = found.value();
    noun.isNoun = noun.isNoun || model.noun;
    QStringList canonical;
    for (const QString &form : lemma.canonicalForms)
        canonical << spelled(form);
    // Stems given on the lemma line beat the model's rule for radical 1. "K" takes the canonical
    // forms whole; "2,0" cuts two letters and adds none, so "lupus" gives "lup". A missing rule or
    // "-" gives no stem, and endings on that radical then make no form.
    auto stemsOf = [&](int radical) {
        if (radical == 1 && !lemma.givenStems.isEmpty()) {
            QStringList stems;
            for (const QString &stem : lemma.givenStems)
                stems << spelled(stem);
            return stems;
        }
        const QString rule = model.radicalRules.value(radical);
        QStringList stems;
        if (rule == u"K")
            return canonical;
        const QStringList parts = rule.split(u',');
        if (parts.size() != 2)
            return stems;
        const int cut = parts.at(0).toInt();
        const QString added = parts.at(1) == u"0" ? QString() : spelled(parts.at(1));
        for (const QString &form : canonical) {
            // chopped() requires a count from 0 to the length, so a form too short for the cut
            // gives no stem.
            if (cut >= 0 && cut <= form.size())
                stems << form.chopped(cut) + added;
        }
        return stems;
    };
    auto add = [&](int m, const QString &form) {
        const QString plainForm = plainLetters(form);
        // Duplicates are judged by the plain form, and the first spelling stays. Both lists grow
        // together, so the same index means the same form in each.
        if (noun.forms.at(m).contains(plainForm))
            return;
        noun.forms.at(m) << plainForm;
        noun.written.at(m) << form;
    };
    for (int m = 0; m < formCount; ++m) {
        for (const Ending &ending : model.endings.at(m)) {
            for (const QString &stem : stemsOf(ending.radical))
                add(m, stem + ending.text);
        }
    }
    // Irregular forms: those marked exclusive replace the paradigm's, the others join them.
    const auto irregulars = m_irregulars.constFind(lemma.key);
    if (irregulars != m_irregulars.cend()) {
        std::array<bool, formCount> replaced{};
        for (const Irregular &irregular : irregulars.value()) {
            for (int morpho : irregular.morphos) {
                const int m = morpho - 1;
                // Only the first exclusive entry clears a form. A second one for the same form
                // finds `replaced` set and joins it instead of wiping it out.
                if (irregular.exclusive && !replaced.at(m)) {
                    noun.forms.at(m).clear();
                    noun.written.at(m).clear();
                    replaced.at(m) = true;
                }
                // Set even when add() finds the form already there, so the flag means that the
                // irregular list names this form, not that it differs from the paradigm.
                noun.irregular.at(m) = true;
                add(m, irregular.form);
            }
        }
    }
    return noun;
}

void CollatinusLexicon::readIrregulars(const QString &text)
{
    // "bōbŭs*:bos:11,12": the form, "*" when it replaces the paradigm's, the lemma, the forms.
    for (QStringView line : textLines(text)) {
        if (line.isEmpty() || line.startsWith(u'!'))
            continue;
        const QList<QStringView> fields = line.split(u':');
        if (fields.size() < 3)
            continue;
        Irregular irregular;
        QStringView form = fields.at(0).trimmed();
        irregular.exclusive = form.endsWith(u'*');
        if (irregular.exclusive)
            form.chop(1);
        irregular.form = spelled(form.toString());
        irregular.morphos = morphos(fields.at(2));
        // morphos() drops numbers above formCount, so an entry with only such numbers ends up
        // empty and is left out.
        if (irregular.form.isEmpty() || irregular.morphos.empty())
            continue;
        // Built the same way as Lemma::key, digits included, so an irregular form of "x2" doesn't
        // reach its homonym "x".
        m_irregulars[plainLetters(withoutMarks(fields.at(1).trimmed().toString(), true))].push_back(
            std::move(irregular));
    }
}

std::vector<CollatinusLexicon::Noun> CollatinusLexicon::lookUp(const QString &word) const
{
    std::vector<Noun> nouns;
    const auto found = m_lemmas.constFind(plain(word));
    if (found == m_lemmas.cend())
        return nouns;
    // A word in small letters is not the proper name written like it, when the lexicon has both.
    const bool small = !word.isEmpty() && word.front().isLower();
    // Found in a pass of its own, because a capitalised entry may be skipped only if a small one
    // exists. A small word whose only entry is a proper name still gets that entry.
    bool anySmall = false;
    for (const Lemma &lemma : found.value())
        anySmall = anySmall || (!lemma.written.isEmpty() && lemma.written.front().isLower());
    for (const Lemma &lemma : found.value()) {
        if (small && anySmall && !lemma.written.front().isLower())
            continue;
        nouns.push_back(nounOf(lemma, lemma.model));
    }
    return nouns;
}

CollatinusLexicon::Noun CollatinusLexicon::declinedAs(const Noun &noun, const QString &model) const
{
    const auto found = m_lemmas.constFind(plain(noun.lemma));
    if (found != m_lemmas.cend()) {
        for (const Lemma &lemma : found.value()) {
            // The lexicon's model tells homonyms apart, so `noun` should come from lookUp(). The
            // result carries the new model's name, and `noun` comes back unchanged if no lemma
            // matches.
            if (lemma.model == noun.model)
                return nounOf(lemma, model);
        }
    }
    return noun;
}

} // namespace beugung
