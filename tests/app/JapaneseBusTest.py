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

import busreader
from busreader import check, check_ended, find, find_app, wait_for, walk

busreader.own_session("twinflip-bus-ja-")


def all_of(root, role):
    return [a for a in walk(root) if a.getRoleName() == role]


if subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().find("ja_jp.utf8") < 0:
    print("FAILED: no ja_JP.UTF-8 locale: scripts/install-deps.sh makes it")
    sys.exit(1)

workdir = tempfile.mkdtemp(prefix="twinflip-bus-ja-")
binary = os.path.join(workdir, "picture.csv")
with open(binary, "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR")
game_env = busreader.game_env(drop=("LC_ALL", "LC_MESSAGES", "LANGUAGE"), LANG="ja_JP.UTF-8", HOME=workdir,
                               XDG_CONFIG_HOME=os.path.join(workdir, ".config"),
                               XDG_STATE_HOME=os.path.join(workdir, ".state"))
game = busreader.start_game([sys.argv[1], binary], game_env)

app = wait_for(lambda: find_app(game), "the game on the bus")

# --- the refusal's box, over the title screen
refusal = binary + " はテキストファイルではありません"
box_label = wait_for(lambda: find(app, "label", refusal), "a label saying %r" % refusal)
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
frame = wait_for(lambda: find(app, "frame", "Twinflip"), "the game's window")
start = wait_for(lambda: find(frame, "push button", "Start"), "the drawn Start button, named Start")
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
stop = find(client, "push button", "Stop")
check(stop is not None, "Stop named Stop")
if stop is not None:
    stop.queryAction().doAction(0)
exit_button = wait_for(lambda: find(client, "push button", "Exit"), "the title again, with Exit")
if exit_button is not None:
    exit_button.queryAction().doAction(0)
check_ended(game, "Exit")

print("%d failure(s)" % len(busreader.failures))
sys.exit(1 if busreader.failures else 0)
