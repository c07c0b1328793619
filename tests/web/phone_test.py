"""The page as a phone meets it, and its services, in a real headless Chromium:
- at a desktop's size without a touch screen the joystick stays hidden; the analytics lines go to
  "analytics/events.jsonl" in the saved data folder and to the console; push messages, absent in a
  browser, fail once in the log;
- with a touch screen (DevTools' touch emulation) the joystick shows before the first touch; the
  page fits a phone held upright and turned, and the game lays itself out again at the turn, the
  joystick and a panel's close button inside the screen; a tap answers the consent form and a
  drag on the joystick walks the player; a tapped rewarded video plays and pays; standing still, the game runs at half the browser's
  frame rate until the next touch;
- a crash (an uncaught C++ exception; a trap of the wasm) leaves a fatal report naming the wasm
  functions in "crash/reports.jsonl".
    FARM_WEB_TEST_PORT=N python3 tests/web/phone_test.py [DIST]"""
import json
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

FIRST_FRAME = re.compile(r"first frame drawn (\d+) ms after start")
PUSH_FAILED = re.compile(r"\[Push\] Token (retrieval|deletion) failed: (.*)")
SERVICES_READY = re.compile(r"\[ServicesBootstrap\] Services ready")
FATAL = re.compile(r"\[CrashReports\] (\{\"fatal\".*)")
PORTRAIT, LANDSCAPE = (412, 915), (915, 412)


class Check:
    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        if not ok:
            self.failures.append(what)
            print("phone_test: FAIL:", what)
        return ok




def scene(page):
    """{path: object} of the scene as the game's own dump tells it (the page's scenario hook)."""
    out = webtest.run_steps(page, [{"dump_scene": "s.json"}])
    return {o["path"]: o for o in json.loads(out["files"]["s.json"])["objects"]}




def screen_rect(obj):
    for component in obj["components"]:
        if "screenRect" in component:
            return component["screenRect"]
    return None


def inside(rect, size):
    x, y, w, h = rect
    return x >= -0.5 and y >= -0.5 and x + w <= size[0] + 0.5 and y + h <= size[1] + 0.5


def centre_css(rect, size):
    """A screen rectangle's centre in the page's CSS pixels (the game's origin is bottom left)."""
    x, y, w, h = rect
    return x + w / 2, size[1] - (y + h / 2)


def touch(page, kind, points):
    page.send("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y, "id": 1} for x, y in points]})


def phone_metrics(page, size):
    width, height = size
    page.send("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 2.625, "mobile": True,
        "screenOrientation": {"type": "portraitPrimary" if height > width else "landscapePrimary",
                              "angle": 0 if height > width else 90}})


def wait_for(predicate, timeout, page):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        page.pump(0.2)
    return predicate()


def check_services(page, check):
    """Analytics lines in the data folder and on the console; push failed exactly once."""
    page.wait_console(SERVICES_READY, timeout=30)
    page.wait_console(PUSH_FAILED, timeout=30)
    text = wait_for(lambda: webtest.read_data_file(page, "/data/analytics/events.jsonl"), 5, page)
    if not check(text, "no /data/analytics/events.jsonl"):
        return
    lines = [json.loads(line) for line in text.splitlines()]
    events = [line.get("event") for line in lines]
    check("game_session_begin" in events, f"the analytics file lacks game_session_begin: {events}")
    echoed = [json.loads(line.split(" ", 1)[1]) for line in page.console
              if line.startswith("[Analytics] {")]
    check(echoed[:len(lines)] == lines, "the console's analytics lines differ from the file's")
    page.pump(2)  # time for a second report, which must not come
    failures = [PUSH_FAILED.search(line) for line in page.console if PUSH_FAILED.search(line)]
    check(len(failures) == 1, f"push failed {len(failures)} times in the log, not once")
    check(failures[0].group(2) == "push messages are not available in a browser",
          f"push failed for another reason: {failures[0].group(2)}")
    check(not os.path.exists("/data/push"), "a push folder exists")


def check_fit(page, size, check, work, name):
    """The game sees the page's size, the farm shows, joystick and a panel's close button fit."""
    objects = wait_for(lambda: (lambda s: s if inside(screen_rect(s["Canvas/TouchControls/Joystick"])
                                                      or [0, 0, 1e9, 0], size) else None)(
        scene(page)), 5, page) or scene(page)
    canvas = page.evaluate("[Module.canvas.width, Module.canvas.height, innerWidth, innerHeight]")
    check(canvas == [size[0], size[1], size[0], size[1]],
          f"{name}: canvas and window are {canvas}, not {size}")
    stick = objects["Canvas/TouchControls/Joystick"]
    check(stick["activeInHierarchy"], f"{name}: the joystick is hidden on a touch screen")
    check(inside(screen_rect(stick), size),
          f"{name}: the joystick {screen_rect(stick)} is outside the screen {size}")
    webtest.run_steps(page, [{"call": "Interactable2D.Interact", "object": "World/Shop"}, {"frames": 5}])
    objects = scene(page)
    close = objects["Canvas/AnimalShopPanel/CloseButton"]
    check(close["activeInHierarchy"], f"{name}: the shop's close button is not shown")
    check(inside(screen_rect(close), size),
          f"{name}: the shop's close button {screen_rect(close)} is outside the screen {size}")
    webtest.run_steps(page, [{"call": "PanelSwitcher.HideAll"}, {"frames": 5}])
    page.pump(0.5)
    shot = os.path.join(work, name + ".png")
    page.screenshot(shot)
    width, height, _ = webtest.png_pixels(shot)
    green, colours = webtest.farm_colours(shot)
    if not check(green >= 0.2 and colours >= 12,
                 f"{name}: the screenshot does not show the farm ({green:.0%} green, {colours} "
                 f"colours, kept as {keep(shot)})"):
        return
    print(f"phone_test: {name} {width}x{height} screenshot pixels, {green:.0%} grass green")


def keep(shot):
    kept = os.path.join(tempfile.gettempdir(), "farm-web-" + os.path.basename(shot))
    shutil.copy(shot, kept)
    return kept


def check_touch(page, size, check):
    """A tap answers the consent form; a drag on the joystick walks the player right."""
    def shown_accept():
        accept = scene(page).get("ConsentForm/Panel/AcceptButton")
        return accept if accept and accept["activeInHierarchy"] else None

    # Unanswered, the form comes up once the services have started; its shade takes every touch.
    if not webtest.read_data_file(page, "/data/consent/status.json"):
        accept = wait_for(shown_accept, 15, page)
        if not check(accept, "the consent form does not show at a first start"):
            return
        x, y = centre_css(screen_rect(accept), size)
        touch(page, "touchStart", [(x, y)])
        page.pump(0.2)
        touch(page, "touchEnd", [])
        answered = wait_for(lambda: webtest.read_data_file(page, "/data/consent/status.json"), 5, page)
        check(answered, "a tap on Accept left no consent answer in /data/consent")
    webtest.run_steps(page, [{"frames": 10}])
    objects = scene(page)
    before = objects["World/Player"]["position"]
    x, y = centre_css(screen_rect(objects["Canvas/TouchControls/Joystick"]), size)
    touch(page, "touchStart", [(x, y)])
    for step in range(1, 16):  # a finger moving right, then held there
        touch(page, "touchMove", [(x + min(step, 5) * 10, y)])
        page.pump(0.1)
    touch(page, "touchEnd", [])
    page.pump(0.3)
    after = scene(page)["World/Player"]["position"]
    print(f"phone_test: the drag walked the player from {before[:2]} to {after[:2]}")
    check(after[0] - before[0] > 0.5, f"a drag to the right moved the player from {before} to "
          f"{after}")
    check(abs(after[1] - before[1]) < abs(after[0] - before[0]) / 2,
          f"a drag to the right moved the player mostly up or down: {before} -> {after}")


def label_text(obj):
    for component in obj["components"]:
        if "text" in component:
            return component["text"]
    return None


def check_video(page, size, check):
    """A tap on the wallet's video button: the full-screen video with its close button on the
    screen, then the reward, as on the desktop."""
    objects = scene(page)
    money = int(label_text(objects["Canvas/TopBar/Money"]))
    x, y = centre_css(screen_rect(objects["Canvas/TopBar/Money/RewardButton"]), size)
    touch(page, "touchStart", [(x, y)])
    page.pump(0.1)
    touch(page, "touchEnd", [])

    def shown_close():
        close = scene(page).get("RewardedVideo/CloseButton")
        return close if close and close["activeInHierarchy"] else None

    close = wait_for(shown_close, 3, page)
    if not check(close, "a tap on the wallet's video button shows no video"):
        return
    check(inside(screen_rect(close), size),
          f"the video's close button {screen_rect(close)} is outside the screen {size}")
    wait_for(lambda: int(label_text(scene(page)["Canvas/TopBar/Money"])) > money, 10, page)
    after = int(label_text(scene(page)["Canvas/TopBar/Money"]))
    print(f"phone_test: a watched video took the wallet from {money} to {after}")
    check(after == money + 50, f"the watched video left the wallet at {after}, not {money} + 50")


def check_pacing(page, size, check):
    """Standing still the game runs at every second animation frame; a touch brings back all."""
    timing = "Browser.mainLoop.timingMode + ':' + Browser.mainLoop.timingValue"
    idle = wait_for(lambda: page.evaluate(timing) == "1:2", 8, page)
    check(idle, f"untouched for a while, the main loop's timing is {page.evaluate(timing)}, not "
          "every second animation frame")
    x, y = size[0] / 2, size[1] / 2
    touch(page, "touchStart", [(x, y)])
    playing = wait_for(lambda: page.evaluate(timing) == "1:1", 2, page)
    touch(page, "touchEnd", [])
    check(playing, f"after a touch the main loop's timing is {page.evaluate(timing)}, not every "
          "animation frame")


def check_crash(page, check):
    """An uncaught C++ exception ends the game with a report naming the functions on its stack."""
    webtest.run_steps(page, [{"call": "CrashReporter.Breadcrumb", "args": ["before the crash"]}])
    page.evaluate("setTimeout(() => Module.farmScenario(JSON.stringify("
                  "{steps: [{call: 'CrashReporter.TestFatal'}]})), 0); 1")
    console = json.loads(page.wait_console(FATAL, timeout=20).group(1))
    text = wait_for(lambda: webtest.read_data_file(page, "/data/crash/reports.jsonl"), 5, page) or ""
    fatal = [json.loads(line)["fatal"] for line in text.splitlines() if '"fatal"' in line]
    if not check(len(fatal) == 1, f"{len(fatal)} fatal reports in /data/crash/reports.jsonl"):
        return
    report = fatal[0]
    check({"fatal": report} == console, "the console's report differs from the file's")
    check(report.get("signal") == "SIGABRT", f"the report's signal is {report.get('signal')}")
    check("Test fatal crash" in report.get("uncaught_exception", ""),
          f"the report does not carry the exception: {report.get('uncaught_exception')}")
    names = [frame.get("function", "") for frame in report.get("frames", [])]
    check(names and "farm::CrashReporter::TestFatal()" in names[0],
          f"the report's first frame is not the throwing function: {names[:3]}")
    check(all(re.fullmatch(r"0x[0-9a-f]+", frame["pc"]) for frame in report["frames"]),
          "a frame's pc is not a code offset")
    check(report.get("breadcrumbs", [])[-1:] == ["before the crash"],
          f"the report's breadcrumbs end with {report.get('breadcrumbs', [])[-1:]}, not the last one")
    print(f"phone_test: crash report with {len(names)} frames, first {names[0]}")


def check_trap(page, check):
    """Memory overwritten under the game: the wasm traps (or its allocator aborts) at the next
    frame, and the report names the wasm functions it was in."""
    page.console.clear()
    page.reload()
    page.wait_console(FIRST_FRAME, timeout=90)
    page.wait_console(SERVICES_READY, timeout=30)
    # Past the first megabyte (the program's data and stack): the heap.
    page.evaluate("setTimeout(() => HEAPU32.fill(0xffffffff, 1 << 18, HEAPU32.length), 0); 1")
    console = json.loads(page.wait_console(FATAL, timeout=20).group(1))["fatal"]
    check(console.get("signal") in ("wasm trap", "SIGABRT"),
          f"the overwritten game ended with {console.get('signal')}, not a trap or an abort")
    names = [frame.get("function") for frame in console.get("frames", [])]
    check(names and all(names), f"the trap's frames are not all named: {console.get('frames')}")
    text = wait_for(lambda: webtest.read_data_file(page, "/data/crash/reports.jsonl"), 5, page) or ""
    fatal = [json.loads(line)["fatal"] for line in text.splitlines() if '"fatal"' in line]
    check(fatal and fatal[-1] == console, "the trap's report is not the crash file's last line")
    print(f"phone_test: {console.get('signal')} report, frames {names[:3]}")


def main():
    dist = sys.argv[1] if len(sys.argv) > 1 else "build-web/dist"
    if not os.path.isfile(os.path.join(dist, "index.html")):
        print(f"phone_test: no page in {dist} (scripts/web build makes it)")
        return 1
    check = Check()
    with webtest.served_page(dist) as (page, work):
        page.open_page(webtest.page_url())
        page.set_size(1280, 720)
        page.wait_console(FIRST_FRAME, timeout=90)
        stick = scene(page)["Canvas/TouchControls/Joystick"]
        check(not stick["activeInHierarchy"], "the joystick shows without a touch screen")
        check_services(page, check)

        # A phone: touch first, so that the page starts on a touch screen.
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        phone_metrics(page, PORTRAIT)
        page.console.clear()
        page.reload()
        page.wait_console(FIRST_FRAME, timeout=90)
        check(page.evaluate("navigator.maxTouchPoints") > 0, "the browser reports no touch points")
        check_touch(page, PORTRAIT, check)
        check_fit(page, PORTRAIT, check, work, "portrait")
        phone_metrics(page, LANDSCAPE)  # the phone turned
        page.pump(1.0)
        check_fit(page, LANDSCAPE, check, work, "landscape")
        check_touch(page, LANDSCAPE, check)
        check_video(page, LANDSCAPE, check)
        check_pacing(page, LANDSCAPE, check)
        check_crash(page, check)
        check_trap(page, check)
    if not check.failures:
        print("phone_test: ok")
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
