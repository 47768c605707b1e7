# What the accessibility bus tests share: a bus and an X server of their own, bounded waits that run
# the bus's events, the walk through an application's tree, and the game started with the bridge on.
# Only the standard library is loaded before own_session() has returned: pyatspi joins the bus as it
# loads, and GLib comes with it.
import os
import subprocess
import sys
import tempfile
import time

WAIT = 20.0
failures = []


def own_session(prefix):
    """Runs the script again on a bus of its own, with its own runtime directory (the bus's socket lies
    there, and parallel runs would share it otherwise), and on an X server of its own, as the keyboard's
    focus is moved about on it. Returns in the inner run only."""
    if os.environ.get("TWINFLIP_BUS_TEST_INNER"):
        return
    with tempfile.TemporaryDirectory(prefix=prefix) as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, TWINFLIP_BUS_TEST_INNER="1")
        env.pop("DISPLAY", None)
        sys.exit(subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp",
                                  "dbus-run-session", "--", sys.executable] + sys.argv, env=env))


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)
    return condition


def pump(seconds=0.0):
    """Runs the bus's events for a while, so that listeners are called."""
    from gi.repository import GLib

    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.005)


def wait_for(predicate, what, timeout=WAIT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        try:
            value = predicate()
        except Exception:  # an object went while it was read: ask again
            value = None
        if value:
            return value
        time.sleep(0.01)
    check(False, "timed out waiting for " + what)
    return None


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    for accessible in walk(root):
        if accessible.getRoleName() == role and (name is None or accessible.name == name):
            return accessible
    return None


def game_env(drop=(), **settings):
    """Ours with the accessibility bridge on, less the names in drop, with these settings."""
    env = {k: v for k, v in os.environ.items() if k != "NO_AT_BRIDGE" and k not in drop}
    env.update(GSETTINGS_BACKEND="memory", GDK_GL="disable", **settings)
    return env


def start_game(args, env):
    """The game goes with the test, whatever stops it."""
    game = subprocess.Popen(args, env=env)
    sys.excepthook = lambda *info: (game.kill(), sys.__excepthook__(*info))
    return game


def find_app(game):
    import pyatspi

    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == game.pid:
            return app
    return None


def check_ended(game, what):
    """The game's status once it has ended, which must be 0; None, the game killed, when it did not end."""
    try:
        status = game.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        game.kill()
        status = None
    check(status == 0, "%s: the game ended with %r" % (what, status))
    return status
