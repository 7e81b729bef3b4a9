// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows half of locale_clock.cpp: the user's short date and long time formats are the
// ones the Control Panel's region settings hold, which GetDateFormatEx and GetTimeFormatEx apply.
#include "scorelog/locale_clock.h"

#include <QString>
#include <ctime>
#include <windows.h>

namespace beugung {

namespace {

// A POSIX-style name ("de_DE.UTF-8") as Windows spells it ("de-DE"); "C" and "POSIX" are the
// invariant locale, whose short date is "12/21/2023".
std::wstring windowsLocaleName(const char *localeName)
{
    QString name = QString::fromLatin1(localeName);
    name = name.left(name.indexOf(u'.')).left(name.indexOf(u'@'));
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        return std::wstring(LOCALE_NAME_INVARIANT);
    name.replace(u'_', u'-');
    return name.toStdWString();
}

QString dateText(const wchar_t *locale, const SYSTEMTIME &moment)
{
    wchar_t buffer[128];
    const int length =
        ::GetDateFormatEx(locale, DATE_SHORTDATE, &moment, nullptr, buffer, 128, nullptr);
    return length > 0 ? QString::fromWCharArray(buffer, length - 1) : QString();
}

QString timeText(const wchar_t *locale, const SYSTEMTIME &moment)
{
    wchar_t buffer[128];
    const int length = ::GetTimeFormatEx(locale, 0, &moment, nullptr, buffer, 128);
    return length > 0 ? QString::fromWCharArray(buffer, length - 1) : QString();
}

SYSTEMTIME localTime(std::time_t moment)
{
    std::tm local{};
    ::localtime_s(&local, &moment);
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(local.tm_year + 1900);
    time.wMonth = static_cast<WORD>(local.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time.wDay = static_cast<WORD>(local.tm_mday);
    time.wHour = static_cast<WORD>(local.tm_hour);
    time.wMinute = static_cast<WORD>(local.tm_min);
    time.wSecond = static_cast<WORD>(local.tm_sec);
    return time;
}

} // namespace

DateTimeTexts formatDateTime(std::time_t moment, const char *localeName)
{
    const std::wstring locale = windowsLocaleName(localeName);
    const SYSTEMTIME time = localTime(moment);
    DateTimeTexts texts{dateText(locale.c_str(), time), timeText(locale.c_str(), time)};
    if (texts.date.isEmpty()) // a name Windows does not know: the invariant locale
        texts = {dateText(LOCALE_NAME_INVARIANT, time), timeText(LOCALE_NAME_INVARIANT, time)};
    return texts;
}

DateTimeTexts LocaleClock::now() const
{
    SYSTEMTIME time{};
    ::GetLocalTime(&time);
    return {dateText(LOCALE_NAME_USER_DEFAULT, time), timeText(LOCALE_NAME_USER_DEFAULT, time)};
}

} // namespace beugung
