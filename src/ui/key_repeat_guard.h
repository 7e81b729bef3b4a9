// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace beugung {

// Marks X's auto-repeat as a repeat, whatever the load, and keeps the keys in the order they were
// typed. While a key is held, X sends a release and a press with one timestamp; Qt marks them as a
// repeat only when it finds the press already queued, so on a busy machine they arrive as a plain
// release and press, and a held key would act on every pair.
//
// The guard watches one window and every dialog opened over it (an application event filter, so
// it runs before the window's own filters). It holds back each release that carries a timestamp
// and asks the window system whether the key is still down. The key's next press decides a
// waiting release, asked or not: one with the same timestamp makes the pair a repeat (the release
// is dropped, the press goes on marked as auto-repeated), any other press means the key was let
// go in between (the release goes on first). A key that is up lets its release go on. Where the
// window system cannot be asked, a release goes on once everything already sent with it has been
// delivered. Events without a timestamp (0) cannot be paired.
//
// Order: while a release waits, every later key and mouse event of the window and its dialogs
// waits behind it, and all of them go on in the order they came once the release is decided. A
// key goes to the control that has the focus when it is delivered (a dialog's, when a key before
// it opened one), as it would have on a machine that kept up; a click goes where it was made,
// unless a dialog opened since then blocks that window. Before a press or a click goes on, what
// the window system has sent since joins the queue: should it open a dialog, Qt would drop the
// keys already sent to the window that the dialog now blocks. An event that the guard let go on
// and that its control ignores goes on to the control's parents as Qt offers it, not once more.
class KeyRepeatGuard final : public QObject {
    Q_OBJECT

public:
    // Whether the window system holds the key with this native scan code down; empty: cannot tell.
    using KeyStateQuery = std::function<std::optional<bool>(quint32 nativeScanCode)>;

    // Guards `scope` and the windows opened over it, asking the window system for the key state.
    explicit KeyRepeatGuard(QWidget *scope);
    // A release whose key is still down waits for the key's next press at most `giveUpAfter`.
    KeyRepeatGuard(QWidget *scope, KeyStateQuery keyIsDown,
                   std::chrono::milliseconds giveUpAfter = defaultGiveUpAfter);

    // Should the press a release waits for never reach the window (a shortcut took it), the
    // release goes on after this, so later keys are never held for good.
    static constexpr std::chrono::milliseconds defaultGiveUpAfter{1000};

    // Guards `window` unless it or a window under which it opens is guarded already: one guard
    // orders the keys of a window and of all its dialogs.
    static void guard(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Decision { None, Undecided, StillDown, Real };
    struct Pending {
        std::unique_ptr<QEvent> event; // a copy of what arrived
        QPointer<QWidget> receiver;    // where it arrived
        quint64 serial = 0;
        Decision decision = Decision::None; // releases with a timestamp only
        QDeadlineTimer waitsUntil;          // a release still down gives up waiting then
    };
    struct PassedRelease {
        int key;
        quint64 timestamp;
    };
    // An event the guard let go on to its control untouched. Qt offers an event that control
    // ignores to the control's parents, through this filter again (a key as it is, a click as a
    // copy made for each parent); it must not be taken twice.
    struct LetThrough {
        const QEvent *event = nullptr; // keys only
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        int keyOrButton = 0;
        QPointF globalPosition; // mouse events only
        QPointer<QWidget> receiver;
    };

    bool inScope(const QObject *object) const;
    bool mustQueue() const;
    bool handleKey(QWidget *receiver, QKeyEvent &key);
    bool handlePress(QWidget *receiver, QKeyEvent &press);
    void enqueue(QWidget *receiver, std::unique_ptr<QEvent> event, Decision decision);
    void pullPending();
    void pullPendingBeforePress();
    void settle();
    void queueSettle();
    void drain();
    void queueDrain();
    void deliver(Pending &pending);
    QWidget *keyTarget(QWidget *arrivedAt) const;
    void pass(QWidget *target, QEvent &event);
    void dropWaitingForPresses();
    static LetThrough fingerprint(QWidget *receiver, const QEvent *event);
    bool isPropagating(QWidget *watched, const QEvent *event);
    bool letThrough(QWidget *watched, const QEvent *event);

    QPointer<QWidget> m_scope;
    KeyStateQuery m_keyIsDown;
    std::chrono::milliseconds m_giveUpAfter;
    std::deque<Pending> m_queue;
    std::deque<PassedRelease> m_passedRecently; // a late press may still pair with one of these
    QTimer m_stillDownTimer;
    quint64 m_nextSerial = 0;
    bool m_settleQueued = false;
    bool m_drainQueued = false;
    bool m_settling = false;
    QEvent *m_passing = nullptr;         // the event the guard is handing on itself
    std::deque<LetThrough> m_letThrough; // the latest; one may be let go inside another's handler
};

} // namespace beugung
