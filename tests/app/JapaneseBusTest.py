#!/usr/bin/python3
# The game under LANG=ja_JP.UTF-8 as a screen reader meets it: a refused word list's box says why in
# Japanese, the cards' names and places are Japanese, and the buttons keep their own labels ("Start",
# "Read", "Exit", "Stop"), as the verdict keeps "Perfect!!". On an X server (Xvfb) and a D-Bus session
# of its own; the locale is made by scripts/install-deps.sh.
#
#   JapaneseBusTest.py PROGRAM   PROGRAM is the game as the build folder holds it (twinflip_probed)
import os
import subprocess
import sys
import tempfile
import time

if not os.environ.get("TWINFLIP_BUS_TEST_INNER"):
    with tempfile.TemporaryDirectory(prefix="twinflip-bus-ja-") as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, TWINFLIP_BUS_TEST_INNER="1")
        env.pop("DISPLAY", None)
        sys.exit(subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp",
                                  "dbus-run-session", "--", sys.executable] + sys.argv, env=env))

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

WAIT = 20.0
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)
    return condition


def wait_for(predicate, what):
    end = time.monotonic() + WAIT
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        try:
            value = predicate()
        except Exception:  # an object went while it was read: ask again
            value = None
        if value:
            return value
        time.sleep(0.02)
    check(False, "timed out waiting for " + what)
    return None


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def all_of(root, role):
    return [a for a in walk(root) if a.getRoleName() == role]


if subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().find("ja_jp.utf8") < 0:
    print("FAILED: no ja_JP.UTF-8 locale: scripts/install-deps.sh makes it")
    sys.exit(1)

workdir = tempfile.mkdtemp(prefix="twinflip-bus-ja-")
binary = os.path.join(workdir, "picture.csv")
with open(binary, "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR")
game_env = {k: v for k, v in os.environ.items() if k not in ("NO_AT_BRIDGE", "LC_ALL", "LC_MESSAGES", "LANGUAGE")}
game_env.update(LANG="ja_JP.UTF-8", GSETTINGS_BACKEND="memory", GDK_GL="disable", HOME=workdir,
                XDG_CONFIG_HOME=os.path.join(workdir, ".config"), XDG_STATE_HOME=os.path.join(workdir, ".state"))
game = subprocess.Popen([sys.argv[1], binary], env=game_env)
sys.excepthook = lambda *info: (game.kill(), sys.__excepthook__(*info))

app = wait_for(lambda: next((a for a in pyatspi.Registry.getDesktop(0)
                             if a is not None and a.get_process_id() == game.pid), None), "the game on the bus")

# --- the refusal's box, over the title screen
refusal = binary + " はテキストファイルではありません"
box_label = wait_for(lambda: next((label for label in all_of(app, "label") if label.name == refusal), None),
                     "a label saying %r" % refusal)
if box_label is not None:
    box = box_label
    while box.getRoleName() not in ("alert", "dialog"):
        box = box.parent
    print("the box:", [label.name for label in all_of(box, "label")])
    check(not any("not a text file" in label.name for label in all_of(box, "label")), "no English left in the box")
    ok = all_of(box, "push button")
    check(len(ok) == 1, "one button in the box")
    if ok:
        ok[0].queryAction().doAction(0)

# --- the title: the buttons keep their labels
frame = wait_for(lambda: next((f for f in all_of(app, "frame") if f.name == "Twinflip"), None), "the game's window")
start = wait_for(lambda: next((b for b in all_of(frame, "push button") if b.name == "Start"), None),
                 "the drawn Start button, named Start")
client = start.parent
names = [b.name for b in all_of(client, "push button")]
check(names == ["Read", "Start", "Exit"], "the title's buttons named as drawn: %s" % names)

# --- a game: the cards' names and places in Japanese, Stop as drawn
start.queryAction().doAction(0)
cards = wait_for(lambda: (lambda found: found if len(found) == 10 and all(c.name == "裏向き" for c in found) else None)(
    [b for b in all_of(client, "push button") if b.name != "Stop"]), "ten cards named 裏向き once face down")
if cards:
    places = sorted(card.description for card in cards)
    check(places == sorted("%d 行 %d 列" % (r, c) for r in range(1, 6) for c in (1, 2)),
          "every place named in Japanese: %s" % places)
stop = next((b for b in all_of(client, "push button") if b.name == "Stop"), None)
check(stop is not None, "Stop named Stop")
if stop is not None:
    stop.queryAction().doAction(0)
exit_button = wait_for(lambda: next((b for b in all_of(client, "push button") if b.name == "Exit"), None),
                       "the title again, with Exit")
if exit_button is not None:
    exit_button.queryAction().doAction(0)
try:
    status = game.wait(timeout=WAIT)
    check(status == 0, "the game ended with %d" % status)
except subprocess.TimeoutExpired:
    game.kill()
    check(False, "Exit did not end the game")

print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
