#!/usr/bin/python3
# Stands in for a screen reader beside bench_player: it reads the whole tree of every program that
# comes onto the accessibility bus, which makes the game build its drawn items, and then follows the
# events a reader follows until it is stopped. bench_player and bench_wakeups start it on a bus of their
# own with TWINFLIP_AT_BRIDGE=1 (tests/support/BridgeSession.h), and read its lines to check each
# program was read.
import sys
import time

import pyatspi
from gi.repository import GLib

counts = {"events": 0}


def on_event(event):
    counts["events"] += 1


pyatspi.Registry.registerEventListener(
    on_event, "object:children-changed", "object:property-change:accessible-name", "object:state-changed:focused",
    "object:state-changed:showing")


def walk(accessible):
    count = 0
    for child in accessible:
        if child is not None:
            child.name, child.getRoleName()
            count += 1 + walk(child)
    return count


# Each pause, the desktop's programs are listed and any not seen yet is read, by its process id, which
# the bus itself tells: a reader reads a program once and then follows its events, and asking the
# programs themselves again and again would wake them. A count of programs would miss one started
# right after another ended.
seen = set()
desktop = pyatspi.Registry.getDesktop(0)
context = GLib.MainContext.default()
while True:
    while context.pending():
        context.iteration(False)
    try:
        for app in desktop:
            if app is None:
                continue
            pid = app.get_process_id()
            if pid not in seen:
                count = walk(app)
                seen.add(pid)
                print("reader stand-in: read %d objects of %s, pid %d" % (count, app.name, pid),
                      file=sys.stderr, flush=True)
    except Exception:  # a program that went while it was read
        pass
    time.sleep(0.1)
