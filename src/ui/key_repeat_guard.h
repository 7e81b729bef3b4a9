// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Marks X's auto-repeat as a repeat, whatever the load. While a key is held, X sends a release
// and a press with one timestamp; Qt marks them as a repeat only when it finds the press already
// queued, so on a busy machine they arrive as a plain release and press, and a held key would
// act on every pair.
//
// Installed as an event filter (after every other filter, so it runs first), the guard holds back
// each release that carries a timestamp and asks the window system whether the key is still down.
// The key's next press decides a waiting release, asked or not: one with the same timestamp makes
// the pair a repeat (the release is dropped, the press goes on marked as auto-repeated), any other
// press means the key was let go in between (the release goes on first). A key that is up lets
// its release go on at once. Where the window system cannot be asked, a release goes on once
// everything already sent with it has been delivered. Events without a timestamp (0) cannot be
// paired and pass unchanged.
class KeyRepeatGuard final : public QObject {
    Q_OBJECT

public:
    // Whether the window system holds the key with this native scan code down; empty: cannot tell.
    using KeyStateQuery = std::function<std::optional<bool>(quint32 nativeScanCode)>;

    explicit KeyRepeatGuard(QObject *parent = nullptr);
    KeyRepeatGuard(QObject *parent, KeyStateQuery keyIsDown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Release {
        QPointer<QObject> target;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeScanCode;
        quint32 nativeVirtualKey;
        quint32 nativeModifiers;
        QString text;
        quint64 timestamp;
        quint64 serial;
        bool keyStillDown = false; // the window system said so: its next press decides
    };

    bool holdRelease(QObject *target, const QKeyEvent &release);
    bool handlePress(QObject *target, const QKeyEvent &press);
    void settle();
    void queueSettle();
    void passRelease(const Release &release);
    void pass(QObject *target, QKeyEvent &event);

    KeyStateQuery m_keyIsDown;
    std::vector<Release> m_held;
    std::deque<Release> m_passedRecently; // a late press may still pair with one of these
    quint64 m_nextSerial = 0;
    bool m_settleQueued = false;
    bool m_settling = false;
    QEvent *m_passing = nullptr; // the event the guard is handing on itself
};
