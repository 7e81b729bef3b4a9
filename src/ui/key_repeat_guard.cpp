// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/key_repeat_guard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>

KeyRepeatGuard::KeyRepeatGuard(QObject *parent) : QObject(parent) {}

bool KeyRepeatGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event == m_passing)
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->isAutoRepeat() || key->timestamp() == 0)
        return false;
    if (event->type() == QEvent::KeyRelease)
        return holdRelease(watched, *key);
    return pressEndsARepeat(watched, *key);
}

bool KeyRepeatGuard::holdRelease(QObject *target, const QKeyEvent &release)
{
    m_held.push_back({target, release.key(), release.modifiers(), release.nativeScanCode(),
                      release.nativeVirtualKey(), release.nativeModifiers(), release.text(),
                      release.timestamp(), m_nextSerial++});
    if (!m_settleQueued) {
        m_settleQueued = true;
        QMetaObject::invokeMethod(this, &KeyRepeatGuard::settle, Qt::QueuedConnection);
    }
    return true;
}

bool KeyRepeatGuard::pressEndsARepeat(QObject *target, const QKeyEvent &press)
{
    const auto pair = std::find_if(m_held.begin(), m_held.end(), [&](const HeldRelease &held) {
        return held.key == press.key() && held.timestamp == press.timestamp();
    });
    if (pair == m_held.end())
        return false;
    m_held.erase(pair);
    QKeyEvent repeat(QEvent::KeyPress, press.key(), press.modifiers(), press.nativeScanCode(),
                     press.nativeVirtualKey(), press.nativeModifiers(), press.text(), true,
                     press.count());
    repeat.setTimestamp(press.timestamp());
    pass(target, repeat);
    return true;
}

void KeyRepeatGuard::settle()
{
    m_settleQueued = false;
    if (m_settling)
        return; // called from the round trip below; the outer call queues another settle
    m_settling = true;
    const quint64 seenBefore = m_nextSerial;
    // A round trip to the window system: X sends the press of a repeat together with its
    // release, so once the server has answered, that press has been delivered to the filter.
    QGuiApplication::sync();
    m_settling = false;

    std::vector<HeldRelease> real;
    const auto due = [seenBefore](const HeldRelease &held) { return held.serial < seenBefore; };
    std::copy_if(m_held.begin(), m_held.end(), std::back_inserter(real), due);
    std::erase_if(m_held, due);
    if (!m_held.empty() && !m_settleQueued) {
        m_settleQueued = true;
        QMetaObject::invokeMethod(this, &KeyRepeatGuard::settle, Qt::QueuedConnection);
    }
    for (HeldRelease &held : real) {
        if (!held.target)
            continue;
        QKeyEvent release(QEvent::KeyRelease, held.key, held.modifiers, held.nativeScanCode,
                          held.nativeVirtualKey, held.nativeModifiers, held.text);
        release.setTimestamp(held.timestamp);
        pass(held.target, release);
    }
}

void KeyRepeatGuard::pass(QObject *target, QKeyEvent &event)
{
    QEvent *outer = m_passing;
    m_passing = &event;
    QCoreApplication::sendEvent(target, &event);
    m_passing = outer;
}
