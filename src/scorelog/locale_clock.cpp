// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/locale_clock.h"

#include <QByteArray>
#include <QStringDecoder>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace beugung {

namespace {

// The first of LC_ALL, LC_TIME and LANG that is set, as the C library would choose for LC_TIME.
QByteArray timeLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        // A variable set to the empty text counts as unset: with LC_ALL="" and
        // LC_TIME="de_DE.UTF-8" the loop goes on to the second.
        if (!value.isEmpty())
            return value;
    }
    return QByteArrayLiteral("C");
}

QString formatWith(const char *format, const std::tm &moment, locale_t locale)
{
    char buffer[128];
    // strftime_l returns 0 when the text and its terminator do not fit in the buffer, whose
    // contents are then unspecified; taking only `length` bytes makes that an empty text.
    const std::size_t length = strftime_l(buffer, sizeof buffer, format, &moment, locale);
    // The bytes are in the codeset of `locale`, which may differ from the process's own, so the
    // decoder is chosen by that codeset's name; fromLocal8Bit steps in only when Qt has no decoder
    // for it.
    QStringDecoder decoder(nl_langinfo_l(CODESET, locale));
    const QByteArray bytes(buffer, static_cast<qsizetype>(length));
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLocal8Bit(bytes);
}

} // namespace

DateTimeTexts formatDateTime(std::time_t moment, const char *localeName)
{
    // A locale object of its own leaves the process-wide locale untouched. newlocale gives null
    // for a name the system does not have, and the C locale then takes its place.
    locale_t locale = newlocale(LC_ALL_MASK, localeName, nullptr);
    if (!locale)
        locale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::tm local{};
    localtime_r(&moment, &local);
    DateTimeTexts texts{formatWith("%x", local, locale), formatWith("%X", local, locale)};
    freelocale(locale);
    return texts;
}

DateTimeTexts LocaleClock::now() const
{
    return formatDateTime(std::time(nullptr), timeLocaleName().constData());
}

} // namespace beugung
