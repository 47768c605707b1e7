#!/usr/bin/python3
# The game as a screen reader meets it, over the accessibility bus alone: the tree of the title
# screen and of a game with its rectangles to the pixel, the events a reader follows, a whole game
# played to "Perfect!!" and back to the title by the items' own actions with what each turn
# announced, Read's file chooser opened, every press refused under it, and cancelled, the window's
# menu likewise, a game with a miss to "Finish!!", then Exit; and a second run with a 64 MiB cell named at start, whose card's
# name is cut. On an X server (Xvfb) and a D-Bus session of its own.
#
#   AccessibilityBusTest.py PROGRAM   PROGRAM is the game with the test probe (twinflip_probed)
import os
import subprocess
import sys
import tempfile
import time

import busreader
from busreader import check, check_ended, find, find_app, pump, wait_for

busreader.own_session("twinflip-bus-")

import pyatspi  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402

PARENT_COORDS = Atspi.CoordType.PARENT

started = time.monotonic()
events = []


def on_event(event):
    # Nothing is asked of the source here, and only the events looked at are asked for: the file
    # chooser sends hundreds as it goes, and libatspi reads each one's source.
    events.append((event.type, event.source, event.detail1))


pyatspi.Registry.registerEventListener(
    on_event, "object:children-changed", "object:property-change:accessible-name", "object:state-changed:focused",
    "object:state-changed:showing", "object:state-changed:enabled")


# The announcements as a reader hears them: a notification's name and description as it shows.
# Each stays until the next one, half a second at the least, so it can be asked here.
announced = []


def on_showing(event):
    if event.detail1 != 1:
        return
    try:
        if event.source.getRoleName() == "notification":
            announced.append((event.source.name, event.source.description))
    except Exception:  # gone before it was asked: recorded all the same, so the order shows it
        announced.append(("?", "?"))


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")


def check_announced(mark, wanted, what):
    got = wait_for(lambda: announced[mark:] if len(announced) - mark >= len(wanted) else None, what)
    check(got == wanted, "%s: announced %r, not %r" % (what, got, wanted))


def events_since(mark, kind, source=None, detail1=None):
    return [e for e in events[mark:] if e[0].startswith(kind) and (source is None or e[1] == source)
            and (detail1 is None or e[2] == detail1)]


# --- the game, with the bridge on, and its probe for the rectangles it paints
workdir = tempfile.mkdtemp(prefix="twinflip-bus-probe-")
probe_path = os.path.join(workdir, "probe")
game_env = busreader.game_env(TWINFLIP_TEST_PROBE=probe_path)
game = busreader.start_game([sys.argv[1]], game_env)


def read_probe():
    rects = {}
    cards = []
    try:
        with open(probe_path, encoding="utf-8") as probe:
            for line in probe:
                words = line.split()
                if words[0] == "origin":
                    rects["origin"] = (int(words[1]), int(words[2]))
                elif words[0] == "card":
                    cards.append(tuple(int(w) for w in words[1:5]))
                elif len(words) == 5 and words[0] in ("board", "title", "start", "stop", "exit", "read"):
                    rects[words[0]] = tuple(int(w) for w in words[1:5])
    except OSError:
        pass
    return rects, cards


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def extents(accessible, coords):
    box = accessible.queryComponent().getExtents(coords)
    return (box.x, box.y, box.width, box.height)


def dump(accessible, depth=0):
    try:
        box = extents(accessible, pyatspi.DESKTOP_COORDS)
    except Exception:
        box = None
    description = " (%s)" % accessible.description if accessible.description else ""
    line = "%s%s '%s'%s %s [%s]" % ("  " * depth, accessible.getRoleName(), accessible.name, description,
                                   box, " ".join(sorted(states(accessible))))
    print(line)
    for child in accessible:
        if child is not None:
            dump(child, depth + 1)


def drawn_items(client):
    """The client area's children after its real one, the key widget."""
    return [child for child in client if child is not None and child.getRoleName() != "panel"]


def click(accessible):
    """The item's action; the bridge answers before it runs, so only its effect tells."""
    action = accessible.queryAction()
    check(action.nActions == 1 and action.getName(0) == "click", "one action, click, on " + accessible.name)
    begun = time.monotonic()
    action.doAction(0)
    return time.monotonic() - begun


def check_item(client, item, role, name, rect, origin):
    """Role, name, states, and the drawn rectangle in screen, window and parent coordinates."""
    check(item.getRoleName() == role, "%s is a %s, not %s" % (name, role, item.getRoleName()))
    check(item.name == name, "named %r, not %r" % (name, item.name))
    wanted = {"visible", "showing", "enabled", "sensitive"} | ({"focusable"} if role == "push button" else set())
    check(wanted <= states(item), "%s has %s, not all of %s" % (name, states(item), wanted))
    box = (origin[0] + rect[0], origin[1] + rect[1], rect[2] - rect[0], rect[3] - rect[1])
    check(extents(item, pyatspi.DESKTOP_COORDS) == box, "%s drawn at %s, reported at %s" % (
        name, box, extents(item, pyatspi.DESKTOP_COORDS)))
    client_box = extents(client, pyatspi.DESKTOP_COORDS)
    check(extents(item, PARENT_COORDS) == (box[0] - client_box[0], box[1] - client_box[1]) + box[2:],
          name + " in its parent's coordinates")
    # As GTK places its own widgets in their window: from the window's origin inside any frame that
    # a window manager draws around it.
    client_in_window = extents(client, pyatspi.WINDOW_COORDS)
    offset = (client_box[0] - client_in_window[0], client_box[1] - client_in_window[1])
    check(extents(item, pyatspi.WINDOW_COORDS) == (box[0] - offset[0], box[1] - offset[1]) + box[2:],
          name + " in the window's coordinates")
    centre = (box[0] + box[2] // 2, box[1] + box[3] // 2)
    hit = client.queryComponent().getAccessibleAtPoint(centre[0], centre[1], pyatspi.DESKTOP_COORDS)
    check(hit is not None and hit.name == name and hit.getRoleName() == role, "the hit test at %s finds %s" % (
        centre, name))


def lifted(rect):
    return (rect[0] - 3, rect[1] - 3, rect[2] - 3, rect[3] - 3)


# --- the title screen
app = wait_for(lambda: find_app(game), "the game on the bus")
bus_up = time.monotonic() - started
frame = wait_for(lambda: find(app, "frame", "Twinflip"), "the game's window")
start = wait_for(lambda: find(frame, "push button", "Start"), "the drawn Start button")
client = start.parent
rects, _ = wait_for(lambda: (lambda probe: probe if "origin" in probe[0] else None)(read_probe()), "a painted frame")
origin = rects["origin"]
print("--- the title screen")
dump(frame)
title_items = drawn_items(client)
check([(i.getRoleName(), i.name) for i in title_items] ==
      [("label", "Twinflip"), ("push button", "Read"), ("push button", "Start"), ("push button", "Exit")],
      "the title screen's items in reading order")
for item, role, key in zip(title_items, ("label", "push button", "push button", "push button"),
                           ("title", "read", "start", "exit")):
    check_item(client, item, role, item.name, rects[key], origin)
read = find(client, "push button", "Read")

# --- Tab moves the keyboard focus: the focused state follows it
window_id = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Twinflip$"], capture_output=True,
                           text=True).stdout.split()
check(len(window_id) >= 1, "the game's X window")
mark = len(events)
subprocess.run(["xdotool", "windowfocus", "--sync", window_id[0], "key", "Tab"], check=False)
wait_for(lambda: events_since(mark, "object:state-changed:focused", read, 1), "focus on Read after Tab")
check("focused" in states(read), "Read reports the focus")

# --- Start: the cards come, named by their faces during the preview
mark = len(events)
announced_mark = len(announced)
click(start)
cards = wait_for(lambda: (lambda items: items if len(items) == 10 else None)(
    [i for i in drawn_items(client) if i.name != "Stop" and i.getRoleName() == "push button"]), "ten cards")
# A reply to a call can overtake the events sent before it: the events are waited for.
wait_for(lambda: len(events_since(mark, "object:children-changed:add", client)) >= 11,
         "children added on Start: cards and Stop")
wait_for(lambda: len(events_since(mark, "object:children-changed:remove", client)) >= 4,
         "the title's four items removed on Start")
check(all("defunct" in states(item) for item in title_items), "the title's items report defunct")
wait_for(lambda: all(card.name != "face down" for card in cards), "the preview's faces")
rects, probe_cards = read_probe()
print("--- the preview")
dump(client)
pairs = {}
for card in cards:
    pairs.setdefault(card.name, []).append(card)
check(sorted(pairs) == ["1", "2", "3", "4", "5"] and all(len(p) == 2 for p in pairs.values()),
      "five pairs of numbered faces")
descriptions = sorted(card.description for card in cards)
check(descriptions == sorted("row %d, column %d" % (r, c) for r in range(1, 6) for c in (1, 2)),
      "every place of the 2 x 5 grid once")
for card, rect in zip(cards, sorted(probe_cards, key=lambda r: (r[1], r[0]))):
    check_item(client, card, "push button", card.name, lifted(rect), origin)
stop = find(client, "push button", "Stop")
check(stop is not None, "Stop on the game screen")
if stop is not None:
    check_item(client, stop, "push button", "Stop", rects["stop"], origin)

# --- a whole game through the actions alone
wait_for(lambda: all(card.name == "face down" for card in cards), "the cards turned face down", timeout=10)
print("--- mid-game")
dump(client)
for name, (first, second) in sorted(pairs.items()):
    mark = len(events)
    click(first)
    wait_for(lambda: first.name == name, "card %s turned" % name)
    wait_for(lambda: events_since(mark, "object:property-change:accessible-name", first),
             "a name change when card %s turns" % name)
    click(second)
    wait_for(lambda: "defunct" in states(second), "pair %s removed" % name)
verdict = wait_for(lambda: find(client, "notification", "Perfect!!"), "the verdict")
if verdict is not None:
    check(verdict.description == "no miss", "the verdict says no miss, not %r" % verdict.description)
    wait_for(lambda: events_since(0, "object:state-changed:showing", verdict, 1), "the verdict announced as it shows")
    print("--- the verdict")
    dump(client)
check_announced(announced_mark, [("Ten cards, face up for 3 seconds", ""), ("Face down", ""),
                                 ("Match: 1, 1. 4 pairs left", ""), ("Match: 2, 2. 3 pairs left", ""),
                                 ("Match: 3, 3. 2 pairs left", ""), ("Match: 4, 4. 1 pair left", ""),
                                 ("Match: 5, 5. 0 pairs left", ""), ("Perfect!!", "no miss")],
                "a perfect game")
start = wait_for(lambda: find(client, "push button", "Start"), "the title screen again")

# --- Read's file chooser, opened and cancelled through the bus: the action returns at once
read = find(client, "push button", "Read")
# After a game the keyboard's item is Start; its report comes first, so that the next one is the
# window's.
check("focused" in states(start), "Start is the keyboard's item after a game")
wait_for(lambda: events_since(0, "object:state-changed:focused", start, 1), "focus on Start after the game")
mark = len(events)
took = click(read)
check(took < 1.0, "the action returned in %.3f s, not inside the chooser's loop" % took)
chooser = wait_for(lambda: find(app, "file chooser"), "Read's file chooser")
cancel = wait_for(lambda: find(chooser, "push button", "Cancel") or find(chooser, "push button", "_Cancel"),
                  "the chooser's Cancel button")

# --- under the chooser the window takes no click, and the items say so: each press is refused
title_now = drawn_items(client)
wait_for(lambda: all(not ({"enabled", "sensitive"} & states(item)) for item in title_now),
         "the title's items neither enabled nor sensitive under the chooser")
wait_for(lambda: events_since(mark, "object:state-changed:enabled", start, 0), "Start told it is no longer enabled")
# The bridge answers a press before it is made, so only what it did not do tells.
for name in ("Exit", "Start", "Read"):
    button = find(client, "push button", name)
    if check(button is not None, name + " on the title under the chooser"):
        button.queryAction().doAction(0)
# Anything a press had queued runs within a turn of the loop; the chooser answers after it.
pump(0.5)
check(cancel is not None and "defunct" not in states(cancel), "the chooser stays")
check(len([w for w in app if w is not None and w.getRoleName() == "file chooser"]) == 1, "no second chooser")
check(find(client, "push button", "Stop") is None and find(client, "push button", "Start") is not None,
      "no game dealt under the chooser")
check(game.poll() is None, "the game still runs under the chooser")
# There is no window manager: the test moves the keyboard to the chooser as one would.
windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid), "--name", ""],
                         capture_output=True, text=True).stdout.split()
for window in windows:
    if window != window_id[0]:
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
if cancel is not None:
    cancel.queryAction().doAction(0)
wait_for(lambda: find(app, "file chooser") is None, "the chooser gone")
subprocess.run(["xdotool", "windowfocus", "--sync", window_id[0]], check=False)
# GTK reports its own key widget focused as the window gets the keyboard back; the game reports
# Start again after it.
wait_for(lambda: events_since(mark, "object:state-changed:focused", start, 1),
         "focus on Start again once the window has the keyboard back")
wait_for(lambda: events_since(mark, "object:state-changed:enabled", start, 1), "Start told it is enabled again")
check({"enabled", "sensitive"} <= states(start), "Start enabled and sensitive again once the chooser is gone")

# --- the window's menu holds the input as well
subprocess.run(["xdotool", "windowfocus", "--sync", window_id[0], "key", "shift+F10"], check=False)
# Escape closes the menu; without it Escape would end the game.
if wait_for(lambda: not ({"enabled", "sensitive"} & states(start)), "Start neither enabled nor sensitive under the menu"):
    subprocess.run(["xdotool", "key", "Escape"], check=False)
    wait_for(lambda: {"enabled", "sensitive"} <= states(start), "Start enabled again once the menu has gone")

# --- a game with one miss: what each turn did, and the count with the verdict
announced_mark = len(announced)
click(start)
cards = wait_for(lambda: (lambda items: items if len(items) == 10 and all(i.name != "face down" for i in items)
                          else None)([i for i in drawn_items(client) if i.name != "Stop"
                                      and i.getRoleName() == "push button"]), "the second game's faces")
pairs = {}
for card in cards or []:
    pairs.setdefault(card.name, []).append(card)
wait_for(lambda: all(card.name == "face down" for card in cards), "the second game's cards face down", timeout=10)
click(pairs["1"][0])
wait_for(lambda: pairs["1"][0].name == "1", "card 1 turned")
click(pairs["2"][0])
wait_for(lambda: pairs["2"][0].name == "2", "card 2 turned")
wait_for(lambda: pairs["1"][0].name == "face down" and pairs["2"][0].name == "face down", "the miss turned down")
for name, (first, second) in sorted(pairs.items()):
    click(first)
    wait_for(lambda: first.name == name, "card %s turned" % name)
    click(second)
    wait_for(lambda: "defunct" in states(second), "pair %s removed" % name)
verdict = wait_for(lambda: find(client, "notification", "Finish!!"), "the verdict after a miss")
check(verdict is not None and verdict.description == "1 miss", "the verdict counts one miss")
check_announced(announced_mark, [("Ten cards, face up for 3 seconds", ""), ("Face down", ""), ("No match: 1, 2", ""),
                                 ("Match: 1, 1. 4 pairs left", ""), ("Match: 2, 2. 3 pairs left", ""),
                                 ("Match: 3, 3. 2 pairs left", ""), ("Match: 4, 4. 1 pair left", ""),
                                 ("Match: 5, 5. 0 pairs left", ""), ("Finish!!", "1 miss")],
                "a game with a miss")
wait_for(lambda: find(client, "push button", "Exit"), "the title screen after the second game")

# --- Exit ends the program; Read pressed right after it finds the dialog ended and opens nothing
exit_button = find(client, "push button", "Exit")
read = find(client, "push button", "Read")
if exit_button is not None and read is not None:
    exit_button.queryAction().doAction(0)
    # Under load the program may have gone before the second press reaches it: then there is nothing
    # left to press, which is what the press must come to anyway.
    try:
        read.queryAction().doAction(0)
    except (NotImplementedError, GLib.GError):
        pass
check_ended(game, "Exit ends the program with status 0")

# --- a list named at start with a 64 MiB cell: it is announced, and its card's name is cut
big_path = os.path.join(workdir, "big.csv")
with open(big_path, "w", encoding="utf-8") as big:
    # As large as a word file may be: 64 MiB with the rest of its line.
    big.write("é" * (((64 << 20) - 4) // 2) + ",x\n")
announced_mark = len(announced)
game = busreader.start_game([sys.argv[1], big_path], game_env)
app = wait_for(lambda: find_app(game), "the second run on the bus")
frame = app and wait_for(lambda: find(app, "frame", "Twinflip"), "the second run's window")
start = frame and wait_for(lambda: find(frame, "push button", "Start"), "the second run's Start")
check_announced(announced_mark, [("big.csv, 1 row", "")], "the list named at start")
if start is not None:
    client = start.parent
    click(start)
    big_card = wait_for(lambda: find(client, "push button", "é" * 1000 + "…"), "the 64 MiB cell's card, face up",
                        timeout=30)
    check(big_card is not None, "a 64 MiB cell names its card by its first 1 000 characters and an ellipsis")
game.kill()
game.wait()
print("bus and game up in %.3f s; whole run %.1f s" % (bus_up, time.monotonic() - started))
sys.exit(1 if busreader.failures else 0)
