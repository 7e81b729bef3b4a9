# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running trainer through the AT-SPI bus, as a screen reader does, and drives it with
xdotool: one question answered wrong and corrected, one answered right. Checks the names and
descriptions of the controls in each phase, and that each description reaches the bus (as a
change event) before the focus arrives on its control.

Usage: accessibility_probe.py WINDOW_ID WINDOW_TITLE DEADLINE_SECONDS
The course holds one neuter word whose every form is "tempus", so no draw changes the answer.
Exit status 0 when every check holds; a message on stderr names the first that does not.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WINDOW_ID, WINDOW_TITLE, DEADLINE = sys.argv[1], sys.argv[2], float(sys.argv[3])

events = []  # (kind, role, name, value) in the order the bus delivered them


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    print("events seen:", file=sys.stderr)
    for event in events:
        print("  %r" % (event,), file=sys.stderr)
    sys.exit(1)


def on_event(event):
    try:
        source = event.source
        role, name = source.getRoleName(), source.name
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1:
                events.append(("focus", role, name, source.description))
        elif event.type.endswith("accessible-description"):
            events.append(("description", role, name, source.description))
        elif event.type.endswith("accessible-name"):
            events.append(("name", role, name, name))
        elif event.type.startswith("object:text-caret-moved"):
            events.append(("caret", role, name, event.detail1))
    except Exception as error:  # the object may be gone already; note it and go on
        events.append(("unreadable", str(event.type), str(error), ""))


def pump(until, what):
    deadline = time.monotonic() + DEADLINE
    context = GLib.MainContext.default()
    while not until():
        if time.monotonic() > deadline:
            fail("no %s within %g s" % (what, DEADLINE))
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def keys(*names):
    subprocess.run(["xdotool", "windowfocus", "--sync", WINDOW_ID], check=True)
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "windowfocus", "--sync", WINDOW_ID], check=True)
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def find_window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == WINDOW_TITLE:
                return window
    return None


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def control(window, role, name):
    for node in descendants(window):
        if node.getRoleName() == role and node.name == name:
            return node
    fail('no %s named "%s" on the bus' % (role, name))


def expect(actual, wanted, what):
    if actual != wanted:
        fail('%s is "%s", expected "%s"' % (what, actual, wanted))


def focus_arrived(role, name, since):
    return any(e[0] == "focus" and e[1] == role and e[2] == name for e in events[since:])


def check_focus(role, name, description, since):
    """The focus reached role/name after `since`; the bus told its new description first."""
    pump(lambda: focus_arrived(role, name, since), 'focus on %s "%s"' % (role, name))
    seen = events[since:]
    arrival = next(i for i, e in enumerate(seen) if e[0] == "focus" and e[2] == name)
    told = [e for e in seen[:arrival] if e[0] == "description" and e[2] == name]
    if not told:
        fail('the description of "%s" changed without an event before the focus' % name)
    expect(told[-1][3], description, 'the description of "%s" when the focus arrived' % name)
    # Orca takes a caret move in a box that has the focus by the time it looks as the focus
    # arriving, and then stays silent when the focus event itself comes.
    if any(e[0] == "caret" and e[2] == name for e in seen[:arrival]):
        fail('the caret of "%s" moved before the focus arrived; Orca would not speak it' % name)


pyatspi.Registry.registerEventListener(
    on_event,
    "object:state-changed:focused",
    "object:property-change:accessible-description",
    "object:property-change:accessible-name",
    "object:text-caret-moved",
)

pump(lambda: find_window() is not None, 'window "%s" on the bus' % WINDOW_TITLE)
window = find_window()

# At the start: the captions are the names, the descriptions name the keys.
for role, name, description in [
    ("push button", "Laden...", "Taste Alt+L"),
    ("push button", "Neue Frage", "Taste F5"),
    ("push button", "Prüfen", "Taste F6"),
    ("push button", "Korrektur", "Taste F7"),
    ("push button", "Tipp", "Taste Alt+T"),
    ("push button", "Ende", "Taste Esc"),
    ("check box", "m (F1)", "Taste F1"),
    ("check box", "f (F2)", "Taste F2"),
    ("check box", "n (F3)", "Taste F3"),
    ("text", "Lösung", ""),
]:
    expect(control(window, role, name).description, description, '%s "%s"' % (role, name))
for title in ["Aufgabe:", "Punkte:", "Lösung:"]:
    control(window, "panel", title)
question_label = control(window, "panel", "Aufgabe:")[0]
# Before the first question the label is empty and has no name: the frame's title once is enough.
expect(question_label.name, "", "the empty question label")
score_frame = control(window, "panel", "Punkte:")
possible_points = score_frame[3]
expect(possible_points.name, "0", "the possible points")

# Question 1: a wrong form and gender, then the correction.
mark = len(events)
keys("F5")
pump(lambda: question_label.name.startswith("tempus im "), "question in the label")
question = question_label.name
check_focus("text", "Lösung", question, mark)

mark = len(events)
type_text("tempora")
keys("F1", "Return")
check_focus("push button", "Korrektur",
            "falsch: die Form (eingegeben: tempora) und das Geschlecht (angekreuzt: m),"
            " 0 Punkte. Taste F7", mark)
pump(lambda: possible_points.name == "3", "possible points 3")
if not any(e[0] == "name" and e[3] == "3" for e in events[mark:]):
    fail("the possible points changed without a name-change event")

mark = len(events)
keys("F7")
check_focus("push button", "Neue Frage", "Richtig wäre: tempus, n. Taste F5", mark)

# Question 2: right; the results of question 1 are gone.
mark = len(events)
keys("F5")
pump(lambda: focus_arrived("text", "Lösung", mark), "focus in the answer box")
# The box held the corrected form; emptying it must not get ahead of the focus.
check_focus("text", "Lösung", question_label.name, mark)
expect(control(window, "push button", "Korrektur").description, "Taste F7",
       "Korrektur after the next question")
mark = len(events)
type_text("tempus")
keys("F3", "Return")
check_focus("push button", "Neue Frage", "richtig, 3 Punkte. Taste F5", mark)
# A change told twice is spoken twice.
told = [e for e in events if e[0] in ("description", "name")]
for first, second in zip(told, told[1:]):
    if first == second:
        fail("one change reached the bus twice: %r" % (first,))
if "BEUGUNG_PROBE_VERBOSE" in __import__("os").environ:
    for event in events:
        print("  %r" % (event,))
print("accessibility through the bus: all checks hold")
