// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/key_repeat_guard.h"

#include "ui/window_system_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>

namespace {

constexpr std::size_t passedReleasesKept = 8;

} // namespace

KeyRepeatGuard::KeyRepeatGuard(QObject *parent) : KeyRepeatGuard(parent, windowSystemHoldsKey) {}

KeyRepeatGuard::KeyRepeatGuard(QObject *parent, KeyStateQuery keyIsDown)
    : QObject(parent), m_keyIsDown(std::move(keyIsDown))
{
}

bool KeyRepeatGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event == m_passing)
        return false;
    if (event->type() == QEvent::WindowDeactivate) {
        // The presses that the waiting releases wait for now go to another window.
        std::erase_if(m_held, [](const Release &held) { return held.keyStillDown; });
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->isAutoRepeat() || key->timestamp() == 0)
        return false;
    if (event->type() == QEvent::KeyRelease)
        return holdRelease(watched, *key);
    return handlePress(watched, *key);
}

bool KeyRepeatGuard::holdRelease(QObject *target, const QKeyEvent &release)
{
    m_held.push_back({target, release.key(), release.modifiers(), release.nativeScanCode(),
                      release.nativeVirtualKey(), release.nativeModifiers(), release.text(),
                      release.timestamp(), m_nextSerial++});
    queueSettle();
    return true;
}

bool KeyRepeatGuard::handlePress(QObject *target, const QKeyEvent &press)
{
    const auto pairs = [&](const Release &release) {
        return release.key == press.key() && release.timestamp == press.timestamp();
    };
    bool repeat = false;
    if (const auto held = std::find_if(m_held.begin(), m_held.end(), pairs); held != m_held.end()) {
        m_held.erase(held);
        repeat = true;
    } else if (const auto passed =
                   std::find_if(m_passedRecently.begin(), m_passedRecently.end(), pairs);
               passed != m_passedRecently.end()) {
        // Its release was let go as the key was up already: X had sent the real release too.
        m_passedRecently.erase(passed);
        repeat = true;
    }
    if (repeat) {
        QKeyEvent marked(QEvent::KeyPress, press.key(), press.modifiers(), press.nativeScanCode(),
                         press.nativeVirtualKey(), press.nativeModifiers(), press.text(), true,
                         press.count());
        marked.setTimestamp(press.timestamp());
        pass(target, marked);
        return true;
    }
    // A new stroke of a key whose release was waiting: that release was real, and comes first.
    // The press has a timestamp of its own (a repeat's pair shares one), which proves it even
    // before the key state was asked, as when both strokes queued up while the trainer was busy.
    std::vector<Release> real;
    const auto sameKey = [&](const Release &held) { return held.key == press.key(); };
    std::copy_if(m_held.begin(), m_held.end(), std::back_inserter(real), sameKey);
    std::erase_if(m_held, sameKey);
    for (const Release &release : real)
        passRelease(release);
    return false;
}

void KeyRepeatGuard::queueSettle()
{
    if (m_settleQueued)
        return;
    m_settleQueued = true;
    QMetaObject::invokeMethod(this, &KeyRepeatGuard::settle, Qt::QueuedConnection);
}

void KeyRepeatGuard::settle()
{
    m_settleQueued = false;
    if (m_settling)
        return; // called from the round trip below; the outer call queues another settle
    m_settling = true;
    const quint64 seenBefore = m_nextSerial;
    // Delivers what the window system has sent so far; a repeat's press usually comes here.
    QGuiApplication::sync();
    m_settling = false;

    std::vector<Release> real;
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (held->serial >= seenBefore || held->keyStillDown) {
            ++held;
            continue;
        }
        if (m_keyIsDown(held->nativeScanCode).value_or(false)) {
            held->keyStillDown = true;
            ++held;
            continue;
        }
        real.push_back(*held);
        held = m_held.erase(held);
    }
    if (std::any_of(m_held.begin(), m_held.end(),
                    [](const Release &held) { return !held.keyStillDown; }))
        queueSettle();
    for (const Release &release : real)
        passRelease(release);
}

void KeyRepeatGuard::passRelease(const Release &release)
{
    m_passedRecently.push_back(release);
    if (m_passedRecently.size() > passedReleasesKept)
        m_passedRecently.pop_front();
    if (!release.target)
        return;
    QKeyEvent event(QEvent::KeyRelease, release.key, release.modifiers, release.nativeScanCode,
                    release.nativeVirtualKey, release.nativeModifiers, release.text);
    event.setTimestamp(release.timestamp);
    pass(release.target, event);
}

void KeyRepeatGuard::pass(QObject *target, QKeyEvent &event)
{
    QEvent *outer = m_passing;
    m_passing = &event;
    QCoreApplication::sendEvent(target, &event);
    m_passing = outer;
}
