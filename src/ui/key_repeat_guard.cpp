// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/key_repeat_guard.h"

#include "ui/window_system_keys.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>

namespace beugung {

namespace {

constexpr std::size_t passedReleasesKept = 8;
constexpr std::size_t letThroughKept = 8;

bool isMouseEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

// A timed release or press: one X may have sent as half of an auto-repeat pair.
bool pairable(const QKeyEvent &key)
{
    return !key.isAutoRepeat() && key.timestamp() != 0;
}

std::unique_ptr<QEvent> markedAsRepeat(const QKeyEvent &press)
{
    auto marked = std::make_unique<QKeyEvent>(
        QEvent::KeyPress, press.key(), press.modifiers(), press.nativeScanCode(),
        press.nativeVirtualKey(), press.nativeModifiers(), press.text(), true, press.count());
    marked->setTimestamp(press.timestamp());
    return marked;
}

const QKeyEvent &keyOf(const std::unique_ptr<QEvent> &event)
{
    return static_cast<const QKeyEvent &>(*event);
}

} // namespace

KeyRepeatGuard::KeyRepeatGuard(QWidget *scope) : KeyRepeatGuard(scope, windowSystemHoldsKey) {}

KeyRepeatGuard::KeyRepeatGuard(QWidget *scope, KeyStateQuery keyIsDown,
                               std::chrono::milliseconds giveUpAfter)
    : QObject(scope), m_scope(scope), m_keyIsDown(std::move(keyIsDown)), m_giveUpAfter(giveUpAfter)
{
    m_stillDownTimer.setSingleShot(true);
    connect(&m_stillDownTimer, &QTimer::timeout, this, &KeyRepeatGuard::settle);
    // Before every filter of the window's controls, and also on the dialogs that open over it.
    QCoreApplication::instance()->installEventFilter(this);
}

void KeyRepeatGuard::guard(QWidget *window)
{
    for (QWidget *w = window; w; w = w->parentWidget())
        if (w->findChild<KeyRepeatGuard *>(QString(), Qt::FindDirectChildrenOnly))
            return;
    new KeyRepeatGuard(window);
}

bool KeyRepeatGuard::inScope(const QObject *object) const
{
    if (!m_scope || !object || !object->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    // Across windows: a dialog's parent is the window it opened over.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == m_scope)
            return true;
    // A completer's list pops up without a parent over the window that has the keyboard (the
    // file dialog's name field): the keys typed while it is open are that window's.
    const QWidget *active = QApplication::activeWindow();
    return widget->window()->windowType() == Qt::Popup && active &&
           active->windowType() != Qt::Popup && inScope(active);
}

bool KeyRepeatGuard::mustQueue() const
{
    // During the round trip nothing is handed on: a key handled there could open a dialog whose
    // loop would hold the round trip, and every release behind it, until the dialog closes.
    return m_settling || !m_queue.empty();
}

bool KeyRepeatGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event == m_passing)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowDeactivate || type == QEvent::ApplicationDeactivate) {
        // The presses that the waiting releases wait for now go to another program's window;
        // a dialog of this window still sends them here.
        if ((watched == QCoreApplication::instance() || inScope(watched)) &&
            !inScope(QApplication::activeWindow())) {
            dropWaitingForPresses();
            drain();
        }
        return false;
    }
    if (!isKeyEvent(type) && !isMouseEvent(type))
        return false;
    if (!inScope(watched))
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (isPropagating(widget, event))
        return false;
    if (isKeyEvent(type)) {
        if (handleKey(widget, *static_cast<QKeyEvent *>(event)))
            return true;
        return letThrough(widget, event);
    }
    if (mustQueue()) {
        enqueue(widget, std::unique_ptr<QEvent>(event->clone()), Decision::None);
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        // A click may open a dialog too ("Laden..."): the keys typed after it must reach it.
        pullPendingBeforePress();
        if (!m_queue.empty())
            queueDrain();
    }
    return letThrough(widget, event);
}

KeyRepeatGuard::LetThrough KeyRepeatGuard::fingerprint(QWidget *receiver, const QEvent *event)
{
    LetThrough print{nullptr, event->type(), static_cast<const QInputEvent &>(*event).timestamp(),
                     0,       QPointF(),     receiver};
    if (isKeyEvent(event->type())) {
        print.event = event;
        print.keyOrButton = static_cast<const QKeyEvent &>(*event).key();
    } else {
        const auto &pointer = static_cast<const QSinglePointEvent &>(*event);
        print.keyOrButton = pointer.button();
        print.globalPosition = pointer.globalPosition();
    }
    return print;
}

bool KeyRepeatGuard::isPropagating(QWidget *watched, const QEvent *event)
{
    // A later event may sit at the same address: it is a new one unless all of these match, and
    // Qt offers an ignored one only to the parents of the control that had it.
    const LetThrough now = fingerprint(watched, event);
    const auto offered =
        std::find_if(m_letThrough.begin(), m_letThrough.end(), [&](const LetThrough &earlier) {
            return earlier.event == now.event && earlier.type == now.type &&
                   earlier.timestamp == now.timestamp && earlier.keyOrButton == now.keyOrButton &&
                   earlier.globalPosition == now.globalPosition && earlier.receiver &&
                   earlier.receiver != watched && watched->isAncestorOf(earlier.receiver);
        });
    if (offered == m_letThrough.end())
        return false;
    offered->receiver = watched;
    return true;
}

bool KeyRepeatGuard::letThrough(QWidget *watched, const QEvent *event)
{
    m_letThrough.push_back(fingerprint(watched, event));
    if (m_letThrough.size() > letThroughKept)
        m_letThrough.pop_front();
    return false;
}

bool KeyRepeatGuard::handleKey(QWidget *receiver, QKeyEvent &key)
{
    if (key.type() == QEvent::KeyPress && pairable(key))
        return handlePress(receiver, key);
    if (key.type() == QEvent::KeyRelease && pairable(key)) {
        // A release of a key whose release waits for the key's next press: that press never came
        // here, so the waiting one was half of a repeat.
        std::erase_if(m_queue, [&](const Pending &pending) {
            return pending.decision == Decision::StillDown &&
                   keyOf(pending.event).key() == key.key();
        });
        enqueue(receiver, std::unique_ptr<QEvent>(key.clone()), Decision::Undecided);
        queueSettle();
        return true;
    }
    if (!mustQueue())
        return false;
    enqueue(receiver, std::unique_ptr<QEvent>(key.clone()), Decision::None);
    return true;
}

bool KeyRepeatGuard::handlePress(QWidget *receiver, QKeyEvent &press)
{
    const auto pairsWith = [&](int key, quint64 timestamp) {
        return key == press.key() && timestamp == press.timestamp();
    };
    const auto waiting = std::find_if(m_queue.begin(), m_queue.end(), [&](const Pending &pending) {
        return pending.decision != Decision::None &&
               pairsWith(keyOf(pending.event).key(), keyOf(pending.event).timestamp());
    });
    bool repeat = false;
    if (waiting != m_queue.end()) {
        m_queue.erase(waiting);
        repeat = true;
    } else if (const auto passed = std::find_if(m_passedRecently.begin(), m_passedRecently.end(),
                                                [&](const PassedRelease &release) {
                                                    return pairsWith(release.key,
                                                                     release.timestamp);
                                                });
               passed != m_passedRecently.end()) {
        // Its release was let go as the key was up already: X had sent the real release too.
        m_passedRecently.erase(passed);
        repeat = true;
    } else {
        // A new stroke of a key whose release was waiting: that release was real, and comes
        // first. The press has a timestamp of its own (a repeat's pair shares one), which proves
        // it even before the key state was asked, as when both strokes queued up while the
        // trainer was stopped.
        for (Pending &pending : m_queue)
            if (pending.decision != Decision::None && keyOf(pending.event).key() == press.key())
                pending.decision = Decision::Real;
    }
    if (!mustQueue()) {
        // What came after this press must not be lost to a dialog it opens: the dialog blocks
        // this window, and Qt drops the keys already sent to it.
        pullPendingBeforePress();
        if (!m_queue.empty())
            queueDrain();
        if (!repeat)
            return false;
        const std::unique_ptr<QEvent> marked = markedAsRepeat(press);
        pass(receiver, *marked);
        return true;
    }
    enqueue(receiver, repeat ? markedAsRepeat(press) : std::unique_ptr<QEvent>(press.clone()),
            Decision::None);
    drain();
    return true;
}

void KeyRepeatGuard::enqueue(QWidget *receiver, std::unique_ptr<QEvent> event, Decision decision)
{
    m_queue.push_back({std::move(event), receiver, m_nextSerial++, decision, QDeadlineTimer()});
}

void KeyRepeatGuard::queueSettle()
{
    if (m_settleQueued)
        return;
    m_settleQueued = true;
    QMetaObject::invokeMethod(this, &KeyRepeatGuard::settle, Qt::QueuedConnection);
}

void KeyRepeatGuard::pullPending()
{
    m_settling = true;
    QGuiApplication::sync(); // what arrives here joins the queue
    m_settling = false;
}

void KeyRepeatGuard::pullPendingBeforePress()
{
    pullPending();
    // A settle that ran inside the round trip left its releases to this call.
    if (std::any_of(m_queue.begin(), m_queue.end(),
                    [](const Pending &pending) { return pending.decision == Decision::Undecided; }))
        queueSettle();
}

void KeyRepeatGuard::settle()
{
    m_settleQueued = false;
    if (m_settling)
        return; // called from a round trip; that one settles again once it is over
    const quint64 seenBefore = m_nextSerial;
    // Delivers what the window system has sent so far; a repeat's press usually comes here.
    pullPending();

    bool undecided = false;
    std::optional<std::chrono::milliseconds> nextGiveUp;
    for (Pending &pending : m_queue) {
        if (pending.decision == Decision::Undecided && pending.serial < seenBefore) {
            if (m_keyIsDown(keyOf(pending.event).nativeScanCode()).value_or(false)) {
                pending.decision = Decision::StillDown;
                // It waits for the key's next press, which the window system had sent before it
                // answered.
                pending.waitsUntil = QDeadlineTimer(m_giveUpAfter);
            } else {
                pending.decision = Decision::Real;
            }
        } else if (pending.decision == Decision::StillDown && pending.waitsUntil.hasExpired()) {
            pending.decision = Decision::Real;
        }
        if (pending.decision == Decision::Undecided)
            undecided = true;
        if (pending.decision == Decision::StillDown) {
            const std::chrono::milliseconds left{pending.waitsUntil.remainingTime() + 1};
            nextGiveUp = nextGiveUp ? std::min(*nextGiveUp, left) : left;
        }
    }
    if (undecided)
        queueSettle();
    if (nextGiveUp)
        m_stillDownTimer.start(*nextGiveUp);
    drain();
}

void KeyRepeatGuard::queueDrain()
{
    if (m_drainQueued)
        return;
    m_drainQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_drainQueued = false;
            drain();
        },
        Qt::QueuedConnection);
}

void KeyRepeatGuard::drain()
{
    if (m_settling)
        return; // the round trip drains once it is over
    while (!m_queue.empty()) {
        const Decision head = m_queue.front().decision;
        if (head == Decision::Undecided || head == Decision::StillDown)
            return;
        Pending next = std::move(m_queue.front());
        m_queue.pop_front();
        // A key may open a dialog: what the window system sent since then must be queued first,
        // and the rest goes on from that dialog's loop.
        if (next.event->type() == QEvent::KeyPress)
            pullPendingBeforePress();
        if (!m_queue.empty())
            queueDrain();
        deliver(next);
    }
}

void KeyRepeatGuard::deliver(Pending &pending)
{
    QEvent &event = *pending.event;
    if (!isKeyEvent(event.type())) {
        // A click goes where it was made, unless a dialog opened since blocks that window.
        QWidget *modal = QApplication::activeModalWidget();
        if (pending.receiver && (!modal || pending.receiver->window() == modal))
            pass(pending.receiver, event);
        return;
    }
    if (event.type() == QEvent::KeyRelease && pending.decision == Decision::Real) {
        m_passedRecently.push_back({keyOf(pending.event).key(), keyOf(pending.event).timestamp()});
        if (m_passedRecently.size() > passedReleasesKept)
            m_passedRecently.pop_front();
    }
    if (QWidget *target = keyTarget(pending.receiver))
        pass(target, event);
}

QWidget *KeyRepeatGuard::keyTarget(QWidget *arrivedAt) const
{
    if (QWidget *popup = QApplication::activePopupWidget(); popup && inScope(popup))
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget *focus = QApplication::focusWidget();
    // A dialog that a key before this one opened has the keyboard, even before the window
    // system says it is active.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && inScope(modal)) {
        if (focus && focus->window() == modal)
            return focus;
        return modal->focusWidget() ? modal->focusWidget() : modal;
    }
    if (focus && inScope(focus))
        return focus;
    return arrivedAt;
}

void KeyRepeatGuard::pass(QWidget *target, QEvent &event)
{
    QEvent *outer = m_passing;
    m_passing = &event;
    event.setAccepted(true);
    QCoreApplication::sendEvent(target, &event);
    m_passing = outer;
}

void KeyRepeatGuard::dropWaitingForPresses()
{
    std::erase_if(m_queue,
                  [](const Pending &pending) { return pending.decision == Decision::StillDown; });
}

} // namespace beugung
