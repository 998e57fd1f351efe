#!/usr/bin/env python3
"""The browser build played in headless Chromium, the way a phone's player would.

Serves the build folder (make web) on loopback, opens quorbel.html in Debian's Chromium at a
390 x 844 phone viewport with touch, and drives it through the DevTools protocol over a pipe
(--remote-debugging-pipe: no extra packages). It waits for the start screen, taps Play and
level 1 with touch events, fires a shot, takes screenshots, reloads the page and checks that the
progress kept in IndexedDB came back and that the game, cut off in level 1, opens the map at it,
then opens the level editor, paints a few bubbles and asks the bot, which cannot play in a page
and says so.

Before that, a phone run: a 3x phone in a fresh profile, on a network throttled to "Fast 3G"
(1.6 Mbit/s down, 150 ms) with the CPU slowed 4 times, as a first visit: the bytes on the wire
and the seconds until the start screen, the sound while the tab is hidden, the background parts
and the service worker, then a reload without a network, which must start the game again. And a
page whose program file is missing must say so in a sentence, with a Retry; one whose background
parts never come holds the level editor behind its spinner, then says so; and a new version of
the page, put on the server after a visit, replaces the old one and its cache at the next reload.

    python3 web/browser_test.py [--build build-web] [--out build-web/test] [--chromium PATH] [--scale 3]
                                [--phone-only] [--measure-only] [--page quorbel.html]

Exit status 0 when every check passed, 1 when one failed, 77 (with --skip-missing) when there
is no build or no Chromium to run it in. The screenshots, the page's console and the figures
(sizes of the page's files, load time) go to --out.
"""
import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402  (web/serve.py, the server of make web-serve)

VIEWPORT = (390, 844)
SCALE = [1.0]  # device pixels per CSS pixel (--scale)
PAGE_FILES = ("quorbel.html", "sw.js", "quorbel.webmanifest")
# Lighthouse's mobile network ("Fast 3G" in the words): 1.6 Mbit/s down, 750 kbit/s up, 150 ms.
PHONE_NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8}
PHONE_CPU_SLOWDOWN = 4
PHONE_MAX_START_BYTES = 5e6
PHONE_MAX_START_SECONDS = 30


class Failure(Exception):
    pass


class DevTools:
    """The DevTools protocol over Chromium's pipe (fd 3 in, fd 4 out, messages end with NUL)."""

    def __init__(self, chromium, profile, log):
        cmd_r, self._cmd_w = os.pipe()
        self._resp_r, resp_w = os.pipe()

        def wire():
            os.dup2(cmd_r, 3)
            os.dup2(resp_w, 4)

        args = [chromium, "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
                "--mute-audio", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--window-size=%d,%d" % VIEWPORT, "about:blank"]
        # Chromium refuses to start as root with its sandbox on; a player's own account keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.proc = subprocess.Popen(args, preexec_fn=wire, close_fds=False, stdin=subprocess.DEVNULL,
                                     stdout=log, stderr=log)
        os.close(cmd_r)
        os.close(resp_w)
        self._next_id = 0
        self._lock = threading.Condition()
        self._replies = {}
        self.events = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None

    def _read(self):
        buf = b""
        while True:
            try:
                chunk = os.read(self._resp_r, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._replies["closed"] = True
                    self._lock.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                with self._lock:
                    if "id" in msg:
                        self._replies[msg["id"]] = msg
                    else:
                        self.events.append(msg)
                    self._lock.notify_all()

    def send(self, method, params=None, session=True, timeout=30):
        with self._lock:
            self._next_id += 1
            msg_id = self._next_id
        msg = {"id": msg_id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self._cmd_w, json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        with self._lock:
            while msg_id not in self._replies:
                if self._replies.get("closed"):
                    raise Failure("Chromium closed the connection (during %s)" % method)
                left = deadline - time.time()
                if left <= 0:
                    raise Failure("Chromium did not answer %s within %d s" % (method, timeout))
                self._lock.wait(left)
            reply = self._replies.pop(msg_id)
        if "error" in reply:
            raise Failure("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise Failure("the page could not evaluate %r: %s" % (expression, result["exceptionDetails"].get("text")))
        return result.get("result", {}).get("value")

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except Failure:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def find_chromium(explicit):
    for name in ([explicit] if explicit else []) + [os.environ.get("CHROMIUM", ""), "chromium", "chromium-browser"]:
        if name and shutil.which(name):
            return shutil.which(name)
    return None


# --- the scene, as the game dumps it (SceneDump JSON) ---

def walk(node, parents=()):
    yield node, parents
    for child in node.get("children", []):
        yield from walk(child, parents + (node,))


def shown(node, parents):
    return node.get("visible", False) and all(p.get("visible", False) for p in parents)


class Game:
    def __init__(self, tools, out):
        self.tools = tools
        self.out = out
        self.shots = []

    def scene(self):
        text = self.tools.evaluate(
            "window.Module && Module.quorbelRunning && Module._quorbel_scene_json ? "
            "UTF8ToString(Module._quorbel_scene_json()) : null")
        return json.loads(text) if text else None

    def find(self, dump, pred):
        if not dump or not dump.get("scene"):
            return None
        for node, parents in walk(dump["scene"]):
            if pred(node) and shown(node, parents):
                return node
        return None

    def has_type(self, dump, type_name):
        return self.find(dump, lambda n: n.get("type") == type_name) is not None

    def wait(self, what, check, timeout=60.0):
        """Polls check(dump) until it gives something; that something is returned."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            dump = self.scene()
            found = check(dump) if dump else None
            if found:
                return found
            time.sleep(0.25)
        self.screenshot("stuck")
        raise Failure("waited %.0f s for %s" % (timeout, what))

    def to_page(self, dump, world):
        """A design point (origin bottom left, y up) to a page point on the canvas."""
        rect = self.tools.evaluate("(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
                                   "return [r.left, r.top, r.width, r.height];})()")
        ox, oy = dump["visibleOrigin"]
        vw, vh = dump["visibleSize"]
        x = rect[0] + (world[0] - ox) / vw * rect[2]
        y = rect[1] + (1.0 - (world[1] - oy) / vh) * rect[3]
        return x, y

    def touch(self, kind, point=None):
        self.fingers(kind, [] if point is None else [point])

    def fingers(self, kind, points):
        """A touch event with these fingers down (ids 0, 1, ... in order)."""
        touch_points = [{"x": p[0], "y": p[1], "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                        for i, p in enumerate(points)]
        self.tools.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": touch_points})

    def tap(self, point):
        self.touch("touchStart", point)
        time.sleep(0.08)
        self.touch("touchEnd")

    def drag(self, start, end, steps=6):
        self.touch("touchStart", start)
        for i in range(1, steps + 1):
            time.sleep(0.03)
            t = i / steps
            self.touch("touchMove", (start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))
        time.sleep(0.08)
        self.touch("touchEnd")

    def tap_node(self, dump, node):
        self.tap(self.to_page(dump, node["world"]))

    def screenshot(self, name):
        data = self.tools.send("Page.captureScreenshot", {"format": "png"})["data"]
        path = os.path.join(self.out, name + ".png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        self.shots.append(path)
        return path


def texts_under(dump, node_type):
    """The texts of every shown label under the first shown node of `node_type`."""
    for node, parents in walk(dump["scene"]):
        if node.get("type") == node_type and shown(node, parents):
            return sorted(str(n.get("text")) for n, p in walk(node) if "text" in n and shown(n, p + parents))
    return []


def read_saved(tools):
    """The store's file once a copy into IndexedDB has finished and none is running."""
    return tools.evaluate(
        "Module.quorbelPersisted > 0 && !Module.quorbelPersisting && FS.analyzePath('/save/settings.json').exists ? "
        "FS.readFile('/save/settings.json', {encoding: 'utf8'}) : null")


def shown_types(dump):
    return {n.get("type") for n, p in walk(dump["scene"]) if shown(n, p)} if dump and dump.get("scene") else set()


def play(tools, url, out, figures):
    game = Game(tools, out)
    tools.send("Page.enable")
    tools.send("Runtime.enable")
    tools.send("Emulation.setDeviceMetricsOverride",
               {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": SCALE[0], "mobile": True})
    tools.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})

    started = time.time()
    tools.send("Page.navigate", {"url": url})
    deadline = started + 90
    while not tools.evaluate("!!(window.Module && Module.quorbelRunning)"):
        if time.time() > deadline:
            game.screenshot("no-start")
            raise Failure("the game did not start within 90 s: " +
                          str(tools.evaluate("document.getElementById('status').textContent")))
        time.sleep(0.05)
    figures["load_seconds"] = round(time.time() - started, 2)

    start = game.wait("the start screen's Play button", lambda d: game.find(d, lambda n: n.get("name") == "btn_play"))
    figures["start_screen_seconds"] = round(time.time() - started, 2)
    dump = game.scene()
    figures["canvas"] = tools.evaluate("(function(){var c=document.getElementById('canvas');"
                                       "return [c.clientWidth, c.clientHeight, c.width, c.height];})()")
    figures["frameSize"] = dump["frameSize"]
    time.sleep(1.0)
    game.screenshot("1-start")
    if not tools.evaluate("getComputedStyle(document.getElementById('back')).display !== 'none'"):
        raise Failure("the on-screen Back button does not show on a touch screen")
    # A finger wide, and in the bar above the game, off its score bar.
    back, canvas = tools.evaluate("[document.getElementById('back'), document.getElementById('canvas')].map(function (e) {"
                                  "var r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })")
    figures["back_button"] = "%gx%g CSS px at %g,%g; the game from y %g" % (back[2], back[3], back[0], back[1], canvas[1])
    if back[2] < 48 or back[3] < 48 or back[1] + back[3] > canvas[1]:
        raise Failure("the page's Back is not a finger wide above the game (%s)" % figures["back_button"])
    # Held sideways, the phone is asked to turn.
    tools.send("Emulation.setDeviceMetricsOverride",
               {"width": VIEWPORT[1], "height": VIEWPORT[0], "deviceScaleFactor": SCALE[0], "mobile": True,
                "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
    time.sleep(0.5)
    turn = tools.evaluate("getComputedStyle(document.getElementById('turn')).display")
    game.screenshot("1b-landscape")
    tools.send("Emulation.setDeviceMetricsOverride",
               {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": SCALE[0], "mobile": True})
    time.sleep(0.5)
    upright = tools.evaluate("getComputedStyle(document.getElementById('turn')).display")
    figures["landscape"] = "turn screen %s sideways, %s upright" % (turn, upright)
    if turn == "none" or upright != "none":
        raise Failure("no turn-your-phone screen in landscape (%s)" % figures["landscape"])

    # A tab in the background gets no animation frames: the game stands still until it is back.
    page_target = tools.target
    other = tools.send("Target.createTarget", {"url": "about:blank", "newWindow": False, "background": False},
                       session=False)["targetId"]
    time.sleep(0.5)
    hidden = tools.evaluate("document.visibilityState")
    frame_hidden = game.scene()["frame"]
    time.sleep(1.5)
    frames_hidden = game.scene()["frame"] - frame_hidden
    tools.send("Target.activateTarget", {"targetId": page_target}, session=False)
    tools.send("Target.closeTarget", {"targetId": other}, session=False)
    game.wait("the page in front again", lambda d: tools.evaluate("document.visibilityState") == "visible", timeout=10)
    frame_back = game.scene()["frame"]
    time.sleep(1.0)
    frames_back = game.scene()["frame"] - frame_back
    figures["background_tab"] = "%s: %d frames in 1.5 s; in front: %d frames in 1 s" % (hidden, frames_hidden, frames_back)
    if hidden != "hidden" or frames_hidden > 2 or frames_back < 20:
        raise Failure("the game did not pause in a background tab and run again in front (%s)" % figures["background_tab"])

    first_store = json.loads(game.wait("the first run's store in IndexedDB", lambda d: read_saved(tools), timeout=20))
    audio_before = tools.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
    game.tap_node(dump, start)
    level1 = game.wait("the level map's level 1 button", lambda d: game.find(d, lambda n: n.get("tag") == 6001))
    time.sleep(0.5)
    audio_after = tools.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
    figures["audio"] = "%s before the first touch, %s after" % (audio_before, audio_after)
    if audio_after != "running":
        raise Failure("the sound did not start after the first touch (%s)" % figures["audio"])
    time.sleep(1.0)
    game.screenshot("2-map")
    race_greyed(game, figures)

    # Only the first finger counts: level 1 tapped by a second finger, while the first rests on
    # the map beside the rows, opens nothing.
    dump = game.scene()
    ox, oy = dump["visibleOrigin"]
    vw, vh = dump["visibleSize"]
    rest = game.to_page(dump, (ox + vw * 0.04, oy + vh * 0.5))
    level_point = game.to_page(dump, game.find(dump, lambda n: n.get("tag") == 6001)["world"])
    game.fingers("touchStart", [rest])
    time.sleep(0.1)
    game.fingers("touchStart", [rest, level_point])
    time.sleep(0.08)
    game.fingers("touchEnd", [rest])
    time.sleep(0.3)
    game.fingers("touchEnd", [])
    time.sleep(1.5)
    dump = game.scene()
    if game.has_type(dump, "CirsetOutLayer") or not game.find(dump, lambda n: n.get("tag") == 6001):
        game.screenshot("second-finger")
        raise Failure("a second finger's tap on level 1 was taken")
    figures["second_finger"] = "ignored"

    game.tap_node(dump, game.find(dump, lambda n: n.get("tag") == 6001))
    game.wait("level 1's play screen", lambda d: game.has_type(d, "CirsetOutLayer"), timeout=60)
    time.sleep(4.0)  # the opening scroll of the board
    # Level 1 teaches first: page through the tutorial to its finger page.
    for _ in range(10):
        dump = game.scene()
        skip = game.find(dump, lambda n: n.get("name") == "guid_skip_pic")
        if not skip:
            break
        game.tap_node(dump, skip)
        time.sleep(0.8)
    game.screenshot("3-level")
    dump = game.scene()
    before = texts_under(dump, "CirsetOutLayer")
    # A finger on the board above the launcher, a short drag, and the release fires.
    ox, oy = dump["visibleOrigin"]
    vw, vh = dump["visibleSize"]
    aim_from = game.to_page(dump, (ox + vw * 0.5, oy + vh * 0.55))
    aim_to = game.to_page(dump, (ox + vw * 0.42, oy + vh * 0.62))
    game.drag(aim_from, aim_to)
    changed = None
    deadline = time.time() + 15
    while time.time() < deadline and not changed:
        time.sleep(0.3)
        after = texts_under(game.scene(), "CirsetOutLayer")
        if after != before:
            changed = (before, after)
    if not changed:
        game.screenshot("no-shot")
        raise Failure("the shot changed nothing on the level's counters (%s)" % before)
    figures["shot"] = "level texts %s -> %s" % changed
    time.sleep(2.0)
    game.screenshot("4-after-shot")

    # The store's file as written, and IndexedDB's copy finished.
    saved = game.wait("the store copied into IndexedDB", lambda d: read_saved(tools), timeout=20)
    saved_entries = json.loads(saved)["entries"]
    played = sorted(k for k in saved_entries if first_store["entries"].get(k) != saved_entries[k])
    figures["written_by_play"] = played
    if not played:
        raise Failure("playing a level wrote nothing into the store")

    # The page's Back button is the game's Back key: in a level it opens the pause dialog.
    types_before = shown_types(game.scene())
    tools.evaluate("document.getElementById('back').click()")
    opened = game.wait("a dialog after the page's Back button",
                       lambda d: sorted(shown_types(d) - types_before), timeout=10)
    figures["back"] = "opened " + ", ".join(opened)
    time.sleep(1.0)
    game.screenshot("5-back")

    tools.send("Page.reload", {"ignoreCache": False})
    time.sleep(0.5)
    deadline = time.time() + 90
    while not tools.evaluate("!!(window.Module && Module.quorbelRunning)"):
        if time.time() > deadline:
            raise Failure("the game did not start again after the reload")
        time.sleep(0.05)
    # The reload cut the game off in level 1: it opens the level map at that level.
    at = game.wait("the level map at level 1 after the reload",
                   lambda d: not game.has_type(d, "CirsetOutLayer") and game.find(d, lambda n: n.get("tag") == 6001),
                   timeout=90)
    dump = game.scene()
    ox, oy = dump["visibleOrigin"]
    vw, vh = dump["visibleSize"]
    if not (ox <= at["world"][0] <= ox + vw and oy <= at["world"][1] <= oy + vh):
        raise Failure("after the reload the level map is not at level 1 (its button at %s)" % at["world"])
    figures["reload_mid_level"] = "the level map, level 1 on screen at %s" % at["world"]
    time.sleep(1.0)
    game.screenshot("5b-reloaded-map")
    tools.evaluate("document.getElementById('back').click()")
    game.wait("the start screen after Back on the map", lambda d: game.find(d, lambda n: n.get("name") == "btn_play"))
    again = tools.evaluate("FS.analyzePath('/save/settings.json').exists ? "
                           "FS.readFile('/save/settings.json', {encoding: 'utf8'}) : null")
    if not again:
        raise Failure("after the reload there is no saved store in /save")
    kept = json.loads(again)["entries"]
    # The level being played is kept until the next start takes it (and opens the map at it).
    if (saved_entries.get("PLAYING_LEVEL") or {}).get("value") != 1 or "PLAYING_LEVEL" in kept:
        raise Failure("the level being played was not kept in the store and taken at the next start (%s, then %s)" %
                      (saved_entries.get("PLAYING_LEVEL"), kept.get("PLAYING_LEVEL")))
    saved_entries.pop("PLAYING_LEVEL")
    lost = sorted(k for k in saved_entries if k not in kept)
    if lost:
        raise Failure("after the reload the store lost %s" % ", ".join(lost))
    # A reload starts a new program with an empty memory: what is in /save came from IndexedDB.
    changed = sorted(k for k in saved_entries if kept[k] != saved_entries[k])
    if any(k in changed for k in played):
        raise Failure("after the reload the store has other values for %s" % ", ".join(k for k in played if k in changed))
    figures["kept_entries"] = len(kept)

    ask_bot(game, figures)
    return game


def race_greyed(game, figures):
    """Racing the bot on the level map: a page starts no process for the bot to race in, so the
    button shows greyed, its line says why, and a tap changes nothing."""
    def named(dump, name):
        return game.find(dump, lambda n: n.get("name") == name)

    dump = game.scene()
    race = named(dump, "map_race")
    line = named(dump, "map_race_line")
    if not race or race.get("bright", True):
        raise Failure("the map's Race the bot button is missing or not greyed in the browser")
    if not line or "desktop" not in (line.get("text") or ""):
        raise Failure("the map's greyed Race the bot button has no line saying why (%r)" % (line or {}).get("text"))
    game.tap_node(dump, race)
    time.sleep(0.5)
    dump = game.scene()
    if named(dump, "map_race").get("title", "Race the bot: off") != "Race the bot: off" or not named(dump, "map_race_line"):
        raise Failure("a tap on the greyed Race the bot button changed it")
    figures["race_the_bot"] = "greyed: " + line.get("text")


def ask_bot(game, figures):
    """The level editor in the page: a few bubbles painted, then Ask the bot. A page starts no
    processes for the bot to play in, so its button shows greyed and a tap says so at once."""
    def named(dump, name):
        return game.find(dump, lambda n: n.get("name") == name)

    time.sleep(1.0)  # the start screen's buttons settle after the reload
    dump = game.scene()
    game.tap_node(dump, named(dump, "btn_create"))
    bot = game.wait("the level editor's Ask bot button", lambda d: named(d, "editor_bot"), timeout=20)
    if bot.get("bright", True):
        raise Failure("the editor's Ask bot button is not greyed in the browser")
    for brush, cells in (("palette_hong", ("cell_0_0", "cell_0_1", "cell_0_2", "cell_0_3")), ("palette_star", ("cell_0_1",))):
        for name in (brush,) + cells:
            dump = game.scene()
            game.tap_node(dump, named(dump, name))
            time.sleep(0.15)
    dump = game.scene()
    frame = dump["frame"]
    game.tap_node(dump, named(dump, "editor_bot"))
    said = game.wait("the editor's status after Ask bot",
                     lambda d: (named(d, "editor_status") or {}).get("text") != named(dump, "editor_status").get("text")
                     and named(d, "editor_status").get("text"), timeout=10)
    time.sleep(1.0)
    dump = game.scene()
    if said != "The bot cannot play in the browser" or named(dump, "editor_bot_progress"):
        game.screenshot("bot")
        raise Failure("Ask bot in the browser gave %r" % said)
    if dump["frame"] - frame < 20:
        raise Failure("the page stood still after Ask bot (%d frames)" % (dump["frame"] - frame))
    figures["ask_bot"] = "%s (greyed button; %d frames in the next ~1 s)" % (said, dump["frame"] - frame)
    game.screenshot("6-ask-bot")



def open_browser(chromium, out, log_name):
    """A Chromium with a fresh profile, attached to its page: (tools, profile, log)."""
    profile = tempfile.mkdtemp(prefix="quorbel-chromium-")
    log = open(os.path.join(out, log_name), "wb")
    tools = DevTools(chromium, profile, log)
    targets = tools.send("Target.getTargets", session=False)["targetInfos"]
    page = next(t for t in targets if t["type"] == "page")
    tools.target = page["targetId"]
    tools.session = tools.send("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                               session=False)["sessionId"]
    return tools, profile, log


def close_browser(tools, profile, log, out, console_name):
    with open(os.path.join(out, console_name), "w") as f:
        for e in tools.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                f.write(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]) + "\n")
            elif e.get("method") == "Runtime.exceptionThrown":
                f.write("exception: %s\n" % json.dumps(e["params"]["exceptionDetails"])[:2000])
    tools.close()
    log.close()
    shutil.rmtree(profile, ignore_errors=True)


def wire_bytes(tools, since=0):
    """Bytes on the wire of the page's requests finished since event number `since`."""
    return sum(e["params"].get("encodedDataLength", 0) for e in tools.events[since:]
               if e.get("method") == "Network.loadingFinished")


def audio_state(tools):
    return tools.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")


def phone_run(tools, url, out, figures, measure_only):
    """A first visit of a 3x phone on a slow network and CPU, then the hidden tab's sound and an
    offline reload. Figures go into figures["phone"]; failures are returned (not raised), so the
    run can measure a build that has none of this."""
    phone = figures.setdefault("phone", {})
    failures = []
    game = Game(tools, out)
    tools.send("Page.enable")
    tools.send("Runtime.enable")
    tools.send("Network.enable")
    tools.send("Emulation.setDeviceMetricsOverride",
               {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": 3, "mobile": True})
    tools.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
    tools.send("Network.emulateNetworkConditions", PHONE_NETWORK)
    tools.send("Emulation.setCPUThrottlingRate", {"rate": PHONE_CPU_SLOWDOWN})
    phone["network"] = "1.6 Mbit/s down, 750 kbit/s up, 150 ms; CPU slowed %dx; 390 x 844 at 3x" % PHONE_CPU_SLOWDOWN

    started = time.time()
    tools.send("Page.navigate", {"url": url})
    game.wait("the start screen's Play button on the phone",
              lambda d: game.find(d, lambda n: n.get("name") == "btn_play"), timeout=400)
    phone["start_screen_seconds"] = round(time.time() - started, 1)
    phone["start_screen_wire_bytes"] = wire_bytes(tools)
    phone["start_screen_wire_MB"] = round(phone["start_screen_wire_bytes"] / 1e6, 2)
    phone["picture_set"] = tools.evaluate("Module.quorbelSet || null")
    time.sleep(1.0)
    game.screenshot("phone-1-start")
    if phone["start_screen_wire_bytes"] > PHONE_MAX_START_BYTES:
        failures.append("the start screen came after %.2f MB on the wire (at most %.0f)" %
                        (phone["start_screen_wire_bytes"] / 1e6, PHONE_MAX_START_BYTES / 1e6))
    if phone["start_screen_seconds"] > PHONE_MAX_START_SECONDS:
        failures.append("the start screen came after %.1f s (at most %d)" % (phone["start_screen_seconds"], PHONE_MAX_START_SECONDS))

    # The sound: on with a first touch, off while the tab is hidden, on again with it.
    dump = game.scene()
    ox, oy = dump["visibleOrigin"]
    vw, vh = dump["visibleSize"]
    game.tap(game.to_page(dump, (ox + vw * 0.1, oy + vh * 0.3)))
    time.sleep(1.0)
    before = audio_state(tools)
    other = tools.send("Target.createTarget", {"url": "about:blank", "newWindow": False, "background": False},
                       session=False)["targetId"]
    time.sleep(1.0)
    hidden = audio_state(tools)
    tools.send("Target.activateTarget", {"targetId": tools.target}, session=False)
    tools.send("Target.closeTarget", {"targetId": other}, session=False)
    time.sleep(1.0)
    after = audio_state(tools)
    phone["sound"] = "%s in front, %s while hidden, %s in front again" % (before, hidden, after)
    if (before, hidden, after) != ("running", "suspended", "running"):
        failures.append("the sound did not stop with the hidden tab and come back with it (%s)" % phone["sound"])

    # The rest of the pictures arrive in the background; the service worker keeps every file.
    if not tools.evaluate("typeof QUORBEL_FILES !== 'undefined' && !!QUORBEL_FILES"):
        failures.append("the page has no parts fetched after the start, no manifest and no service worker")
        return [] if measure_only else failures
    deadline = time.time() + 300
    while time.time() < deadline and not tools.evaluate("!!Module.quorbelAllContent"):
        time.sleep(0.5)
    if not tools.evaluate("!!Module.quorbelAllContent"):
        failures.append("the background parts did not all arrive")
    manifest = tools.evaluate("fetch('quorbel.webmanifest').then(function (r) { return r.json(); })"
                              ".catch(function () { return null; })")
    if manifest:
        phone["manifest"] = {k: manifest.get(k) for k in ("name", "display", "orientation")}
        phone["manifest"]["icons"] = [i.get("sizes") for i in manifest.get("icons", [])]
    try:
        errors = tools.send("Page.getInstallabilityErrors").get("installabilityErrors", [])
        phone["installability_errors"] = [e.get("errorId") for e in errors]
    except Failure as e:
        phone["installability_errors"] = ["(not asked: %s)" % e]
    if not manifest or phone["manifest"]["display"] != "fullscreen" or phone["manifest"]["orientation"] != "portrait" or \
            sorted(phone["manifest"]["icons"]) != ["192x192", "512x512"]:
        failures.append("no web app manifest with the 192 and 512 px icons, full screen, portrait")
    elif phone["installability_errors"]:
        failures.append("the page cannot be installed: %s" % phone["installability_errors"])
    kept = None
    deadline = time.time() + 60
    while time.time() < deadline:
        kept = tools.evaluate(
            "(navigator.serviceWorker && navigator.serviceWorker.controller && window.caches) ? "
            "caches.keys().then(function (ks) { return Promise.all(ks.map(function (k) { return caches.open(k)"
            ".then(function (c) { return c.keys(); }).then(function (r) { return r.length; }); })); }) : null")
        if kept and sum(kept) >= 4 + tools.evaluate("QUORBEL_FILES.sets[Module.quorbelSet].more.length"):
            break
        time.sleep(0.5)
    phone["service_worker_files"] = sum(kept) if kept else 0

    # No network: the page and the game come from the service worker's cache.
    tools.send("Network.emulateNetworkConditions", dict(PHONE_NETWORK, offline=True, latency=0,
                                                        downloadThroughput=0, uploadThroughput=0))
    tools.send("Page.reload", {"ignoreCache": False})
    time.sleep(1.0)
    offline_started = time.time()
    try:
        game.wait("the start screen after a reload without a network",
                  lambda d: game.find(d, lambda n: n.get("name") == "btn_play"), timeout=90)
        phone["offline_reload"] = "the start screen after %.1f s" % (time.time() - offline_started)
        time.sleep(1.0)
        game.screenshot("phone-2-offline")
    except Failure as e:
        phone["offline_reload"] = "failed: %s (%s)" % (e, tools.evaluate(
            "document.getElementById('status') ? document.getElementById('status').textContent : ''"))
        failures.append("the page did not start again without a network")
    tools.send("Network.emulateNetworkConditions", PHONE_NETWORK)
    return [] if measure_only else failures


def missing_file_run(tools, url, out, figures):
    """A page whose program file is not on the server: one sentence and a Retry, no bar."""
    tools.send("Page.enable")
    tools.send("Runtime.enable")
    tools.send("Page.navigate", {"url": url})
    deadline = time.time() + 30
    shown = None
    while time.time() < deadline:
        shown = tools.evaluate(
            "(function(){var r=document.getElementById('retry'), b=document.getElementById('bar');"
            "if (!r || getComputedStyle(r).display === 'none') return null;"
            "return {text: document.getElementById('status').textContent,"
            " bar: getComputedStyle(b).display};})()")
        if shown:
            break
        time.sleep(0.2)
    Game(tools, out).screenshot("missing-file")
    figures["missing_file"] = shown
    if not shown or shown["bar"] != "none" or "could not load" not in shown["text"]:
        raise Failure("a missing program file did not show a sentence and a Retry (%s)" % shown)


def link_run(tools, url, program, out, figures):
    """quorbel.html#level=CODE opens that level once the game has loaded: level 2's code, made by
    the native program (--print-code), opens its level card without a tap."""
    code = subprocess.run([program, "--print-code", "2"], capture_output=True, text=True, timeout=60).stdout.strip()
    if not code:
        raise Failure("the native program gave no code for level 2")
    game = Game(tools, out)
    tools.send("Page.enable")
    tools.send("Runtime.enable")
    tools.send("Emulation.setDeviceMetricsOverride",
               {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": SCALE[0], "mobile": True})
    tools.send("Page.navigate", {"url": url + "#level=" + code})
    game.wait("the linked level's card", lambda d: game.find(d, lambda n: n.get("name") == "level_card"), timeout=90)
    game.screenshot("7-link-level")
    figures["link"] = "level 2 from its link (%d letters)" % len(code)


def withheld_parts_run(tools, url, out, figures):
    """A page whose background parts never come: the level editor, whose pictures are among
    them, holds behind the spinner (no missing picture drawn), then says so with a Retry."""
    game = Game(tools, out)
    tools.send("Page.enable")
    tools.send("Runtime.enable")
    tools.send("Emulation.setDeviceMetricsOverride",
               {"width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": 1, "mobile": True})
    tools.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
    tools.send("Page.navigate", {"url": url})
    create = game.wait("the start screen without the background parts",
                       lambda d: game.find(d, lambda n: n.get("name") == "btn_create"), timeout=60)
    time.sleep(1.0)
    game.tap_node(game.scene(), create)
    states = []
    deadline = time.time() + 60
    while time.time() < deadline:
        state = tools.evaluate("document.getElementById('loading').className + ':' + "
                               "getComputedStyle(document.getElementById('loading')).display")
        if not states or states[-1] != state:
            states.append(state)
            if state == "waiting:flex":
                game.screenshot("withheld-spinner")
        if state.startswith("failed"):
            break
        time.sleep(0.1)
    text = tools.evaluate("document.getElementById('status').textContent")
    game.screenshot("withheld-failed")
    figures["withheld_parts"] = {"page": states, "said": text}
    if "waiting:flex" not in states or not states[-1].startswith("failed") or "could not load" not in text:
        raise Failure("without its background parts the editor did not wait behind the spinner and then say so (%s)" %
                      figures["withheld_parts"])


def new_version_run(tools, build, out, figures):
    """A second version replacing the first: the page is visited with one version, then the
    server holds a new one (another version in the page and its worker); the next reload gets the
    new page, its worker takes over and the old version's cache is gone."""
    site = tempfile.mkdtemp(prefix="quorbel-site-")
    try:
        for name in os.listdir(build):
            if os.path.isfile(os.path.join(build, name)) and name.split(".br")[0].split(".gz")[0] != "sizes.json":
                shutil.copy(os.path.join(build, name), site)
        server = serve.make_server(site, quiet=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = "http://127.0.0.1:%d/quorbel.html" % server.server_address[1]
        game = Game(tools, out)
        tools.send("Page.enable")
        tools.send("Runtime.enable")

        def start_screen(what):
            game.wait(what, lambda d: game.find(d, lambda n: n.get("name") == "btn_play"), timeout=60)

        tools.send("Page.navigate", {"url": url})
        start_screen("the start screen of the first version")
        deadline = time.time() + 60
        while time.time() < deadline and not tools.evaluate(
                "!!(navigator.serviceWorker && navigator.serviceWorker.controller) && !!Module.quorbelAllContent"):
            time.sleep(0.3)
        old = tools.evaluate("QUORBEL_FILES.version")
        new = "0" * 10 if old != "0" * 10 else "1" * 10
        # The new version: the page and its worker name it (their compressed copies go: served plain).
        for name in ("quorbel.html", "sw.js"):
            path = os.path.join(site, name)
            with open(path) as f:
                text = f.read()
            with open(path, "w") as f:
                f.write(text.replace('"version":"%s"' % old, '"version":"%s"' % new).replace('"%s"' % old, '"%s"' % new))
            for ext in (".br", ".gz"):
                if os.path.exists(path + ext):
                    os.remove(path + ext)
        tools.send("Page.reload", {"ignoreCache": False})
        time.sleep(1.0)
        start_screen("the start screen after the new version came")
        deadline = time.time() + 30
        caches = None
        while time.time() < deadline:
            caches = tools.evaluate("caches.keys()")
            if caches == ["quorbel-" + new]:
                break
            time.sleep(0.3)
        page = tools.evaluate("QUORBEL_FILES.version")
        figures["new_version"] = "page %s -> %s, caches %s" % (old, page, caches)
        server.shutdown()
        if page != new or caches != ["quorbel-" + new]:
            raise Failure("a new version did not replace the old one cleanly (%s)" % figures["new_version"])
    finally:
        shutil.rmtree(site, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build-web")
    ap.add_argument("--out", default=None)
    ap.add_argument("--chromium", default=None)
    ap.add_argument("--scale", type=float, default=1.0, help="device pixels per CSS pixel (a phone has 2-3)")
    ap.add_argument("--skip-missing", action="store_true", help="exit 77 when the build or Chromium is missing")
    ap.add_argument("--phone-only", action="store_true", help="only the phone run (figures in phone.json)")
    ap.add_argument("--measure-only", action="store_true", help="the phone run's figures without its checks")
    ap.add_argument("--page", default="quorbel.html", help="the page to open (another build's page)")
    ap.add_argument("--program", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "main",
                                                     "quorbel"),
                    help="the native program that makes the level code the link test opens")
    args = ap.parse_args()

    build = os.path.abspath(args.build)
    SCALE[0] = args.scale
    missing = [f for f in PAGE_FILES if not os.path.isfile(os.path.join(build, f))]
    if args.measure_only:
        missing = [f for f in (args.page,) if not os.path.isfile(os.path.join(build, f))]
    chromium = find_chromium(args.chromium)
    if missing or not chromium:
        why = ("no browser build in %s (make web)" % build) if missing else "no Chromium (apt-get install chromium)"
        print("browser test: skipped: " + why)
        return 77 if args.skip_missing else 1

    out = os.path.abspath(args.out or os.path.join(build, "test"))
    os.makedirs(out, exist_ok=True)
    figures = {}
    sizes = os.path.join(build, "sizes.json")
    if os.path.isfile(sizes):
        with open(sizes) as f:
            figures["bytes"] = {n: v for n, v in json.load(f)["files"].items()}

    server = serve.make_server(build, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    refusing = serve.make_server(build, quiet=True, refuse=r"\.wasm$")
    threading.Thread(target=refusing.serve_forever, daemon=True).start()
    withholding = serve.make_server(build, quiet=True, refuse=r"^more-")
    threading.Thread(target=withholding.serve_forever, daemon=True).start()

    code = 0
    shots = []
    try:
        tools, profile, log = open_browser(chromium, out, "chromium-phone.log")
        try:
            failures = phone_run(tools, base + args.page, out, figures, args.measure_only)
        finally:
            close_browser(tools, profile, log, out, "console-phone.txt")
        with open(os.path.join(out, "phone.json"), "w") as f:
            json.dump(figures.get("phone", {}), f, indent=1)
        print("browser test: phone: " + json.dumps(figures.get("phone", {})))
        if failures:
            raise Failure("; ".join(failures))
        if not args.phone_only:
            tools, profile, log = open_browser(chromium, out, "chromium-missing.log")
            try:
                missing_file_run(tools, "http://127.0.0.1:%d/%s" % (refusing.server_address[1], args.page), out, figures)
            finally:
                close_browser(tools, profile, log, out, "console-missing.txt")
            tools, profile, log = open_browser(chromium, out, "chromium-version.log")
            try:
                new_version_run(tools, build, out, figures)
            finally:
                close_browser(tools, profile, log, out, "console-version.txt")
            tools, profile, log = open_browser(chromium, out, "chromium-withheld.log")
            try:
                withheld_parts_run(tools, "http://127.0.0.1:%d/%s" % (withholding.server_address[1], args.page), out,
                                   figures)
            finally:
                close_browser(tools, profile, log, out, "console-withheld.txt")
            program = os.path.abspath(args.program)
            if os.path.isfile(program):
                tools, profile, log = open_browser(chromium, out, "chromium-link.log")
                try:
                    link_run(tools, base + args.page, program, out, figures)
                finally:
                    close_browser(tools, profile, log, out, "console-link.txt")
            else:
                figures["link"] = "not tried: no native program at %s" % program
            tools, profile, log = open_browser(chromium, out, "chromium.log")
            try:
                game = play(tools, base + args.page, out, figures)
                shots = game.shots
            finally:
                close_browser(tools, profile, log, out, "console.txt")
        print("browser test: screenshots " + ", ".join(os.path.basename(p) for p in shots))
        print("browser test: " + json.dumps({k: v for k, v in figures.items() if k != "bytes"}))
        print("1 passed, 0 failed")
    except (Failure, StopIteration) as e:
        print("browser test: FAILED: %s" % e)
        print("0 passed, 1 failed")
        code = 1
    finally:
        server.shutdown()
        refusing.shutdown()
        withholding.shutdown()
    with open(os.path.join(out, "figures.json"), "w") as f:
        json.dump(figures, f, indent=1)
    return code


if __name__ == "__main__":
    sys.exit(main())
