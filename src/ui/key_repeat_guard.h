// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

// Marks X's auto-repeat as a repeat, whatever the load. While a key is held, X sends a release
// and a press with one timestamp; Qt marks them as a repeat only when it finds the press already
// queued, so on a busy machine they arrive as a plain release and press, and a held key would
// act on every pair.
//
// Installed as an event filter (after every other filter, so it runs first), the guard holds back
// each release that carries a timestamp until the window system has delivered everything sent
// with it. A press of the same key with the same timestamp turns the pair into a repeat: the
// release is dropped and the press goes on marked as auto-repeated. Any other release goes on to
// its control unchanged. Events without a timestamp (0) cannot be paired and pass at once.
class KeyRepeatGuard final : public QObject {
    Q_OBJECT

public:
    explicit KeyRepeatGuard(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HeldRelease {
        QPointer<QObject> target;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeScanCode;
        quint32 nativeVirtualKey;
        quint32 nativeModifiers;
        QString text;
        quint64 timestamp;
        quint64 serial;
    };

    bool holdRelease(QObject *target, const QKeyEvent &release);
    bool pressEndsARepeat(QObject *target, const QKeyEvent &press);
    void settle();
    void pass(QObject *target, QKeyEvent &event);

    std::vector<HeldRelease> m_held;
    quint64 m_nextSerial = 0;
    bool m_settleQueued = false;
    bool m_settling = false;
    QEvent *m_passing = nullptr; // the event the guard is handing on itself
};
