"""Saves that last in the page: money, wheat and a planted plot survive a reload (after the
write-back, and right after a change), a hidden tab saves at once, a browser restarted on the same
profile still has them (with a torn copy in localStorage ignored); a browser that refuses
storage plays on with a notice.
    python3 tests/web/save_test.py [DIST]    (default build-web/dist)"""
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
READ_IN = re.compile(r"saved data was read from the browser's storage in (\d+) ms")
REFUSED = re.compile(r"\[warning\] farmgame: the browser refused storage \((.*)\): progress will not be kept")
KEPT = ("Money", "Wheat", "WheatPlots_Save", "Probe")

# What the page's database holds for prefs.json, read as the next start would.
STORED_PREFS = """new Promise(function (resolve, reject) {
  var open = indexedDB.open('/data');
  open.onerror = function () { reject(String(open.error)); };
  open.onsuccess = function () {
    var get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/data/prefs.json');
    get.onsuccess = function () {
      resolve(get.result ? new TextDecoder().decode(get.result.contents) : '');
      open.result.close();
    };
    get.onerror = function () { reject(String(get.error)); };
  };
})"""

# Turns the tab hidden or visible as the browser would tell the page.
SET_VISIBILITY = """(function (state) {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: function () { return state; } });
  Object.defineProperty(document, 'hidden', { configurable: true, get: function () { return state === 'hidden'; } });
  document.dispatchEvent(new Event('visibilitychange'));
})(%s)"""

REFUSALS = [
    ("indexedDB.open throws", "IDBFactory.prototype.open = function () {"
     " throw new DOMException('refused by the test', 'SecurityError'); };", "refused by the test"),
    ("no indexedDB at all", "Object.defineProperty(window, 'indexedDB', { value: undefined });",
     "IndexedDB is missing"),
]






def kept(values):
    return {key: values.get(key) for key in KEPT}


def start(page, failures, what):
    """Waits for the first frame; the seconds it took from now."""
    started = time.monotonic()
    try:
        page.wait_console(FIRST_FRAME, timeout=90)
    except TimeoutError as e:
        failures.append(f"{what}: {e}")
    return time.monotonic() - started


def wait_written(page, timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if page.evaluate("!Module.farmSavedData.writing && !Module.farmSavedData.queued"):
            return True
        page.pump(0.05)
    return False


def stored_holds(page, text, timeout=10):
    """Waits for the database's prefs.json to hold `text`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if text in page.evaluate(STORED_PREFS):
            return True
        page.pump(0.05)
    return False


def reload(page, failures, what):
    page.console.clear()
    page.reload()
    return start(page, failures, what)


def check(failures, ok, text):
    if not ok:
        failures.append(text)


def kept_across_reloads(dist, profile, failures):
    with webtest.served_page(dist, profile=profile) as (page, work):
        page.open_page(webtest.page_url())
        page.set_size(1280, 720)
        start(page, failures, "first start")
        check(failures, any(READ_IN.search(line) for line in page.console),
              "no log line of the saved data read in")
        fresh = webtest.dump_prefs(page)
        # Money set, plot 1 harvested (wheat) and planted again (money, the plot's timer).
        outcome = webtest.scenario(page, [{"call": "CurrencyStorage.SetMoney", "args": [4321]},
                             {"call": "WheatPlotsSystem.Interact", "args": [1]}, {"frames": 5},
                             {"call": "WheatPlotsSystem.Interact", "args": [1]}, {"frames": 5},
                             {"dump_prefs": "prefs.json"}])
        check(failures, outcome["code"] == 0, f"the steps failed: {outcome}")
        played = kept(json.loads(outcome["files"]["prefs.json"]))
        for key in ("Money", "Wheat", "WheatPlots_Save"):
            check(failures, played[key] != fresh.get(key), f"the steps did not change {key}: {played[key]}")
        check(failures, json.loads(played["WheatPlots_Save"]["string"])["states"][1] == 1,
              f"plot 1 is not growing: {played['WheatPlots_Save']}")

        # The save the steps made reaches the database by itself, while the game plays.
        money = json.dumps(played["Money"], separators=(",", ":"))
        check(failures, stored_holds(page, f'"Money": {money}'), f"the database never got Money {money}")
        check(failures, wait_written(page), "the write-back did not end")
        cost = page.evaluate("Module.farmSavedData.lastSendMs || 0")
        seconds = reload(page, failures, "reload after the write-back")
        check(failures, kept(webtest.dump_prefs(page)) == played, f"a reload lost the play: {kept(webtest.dump_prefs(page))} != {played}")
        print(f"save_test: reload to the first frame {seconds:.2f} s; a write-back's own work "
              f"{cost:.1f} ms on the frame")

        # Right after a change, with no time for the write-back: the closing page keeps it.
        outcome = webtest.scenario(page, [{"call": "CurrencyStorage.SetMoney", "args": [999]},
                             {"set_pref": {"Probe": {"int": 7}}}])
        played.update(Money={"float": 999.0}, Probe={"int": 7})
        reload(page, failures, "reload right after a change")
        check(failures, kept(webtest.dump_prefs(page)) == played, f"a quick reload lost the change: {kept(webtest.dump_prefs(page))}")

        # A hidden tab runs no frames: the game pauses and saves at once, and the database has it.
        check(failures, webtest.scenario(page, [{"set_pref": {"Probe": {"int": 8}}}])["code"] == 0, "set_pref failed")
        played["Probe"] = {"int": 8}
        page.evaluate(SET_VISIBILITY % json.dumps("hidden"))
        check(failures, stored_holds(page, '"Probe": {"int":8}'),
              "hiding the tab did not save it to the browser's storage")
        page.evaluate(SET_VISIBILITY % json.dumps("visible"))
        check(failures, webtest.scenario(page, [{"frames": 3}])["code"] == 0, "the game did not come back from hidden")
        wait_written(page)
    return played


def kept_across_browsers(dist, profile, played, failures):
    # The closing tab's copy in localStorage torn as well: the database's data stands.
    torn = "localStorage.setItem('farm-saved-data-journal:/data', '{\"/data/prefs.json\": {\"t\": 1');"
    with webtest.served_page(dist, profile=profile) as (page, work):
        page.open_page(webtest.page_url(), init_script=torn)
        page.set_size(1280, 720)
        start(page, failures, "start in a restarted browser")
        check(failures, kept(webtest.dump_prefs(page)) == played,
              f"a restarted browser lost the play: {kept(webtest.dump_prefs(page))} != {played}")
        check(failures, any("closing copy in localStorage is unreadable" in line for line in page.console),
              "no log line of the torn copy in localStorage")


def refused(dist, what, script, reason, failures):
    with webtest.served_page(dist) as (page, work):
        page.open_page(webtest.page_url(), init_script=script)
        page.set_size(1280, 720)
        start(page, failures, what)
        lines = [REFUSED.search(line) for line in page.console]
        check(failures, any(m and reason in m.group(1) for m in lines),
              f"{what}: no log line of the refusal naming {reason!r}: {page.console[-8:]}")
        notice = page.evaluate("getComputedStyle(document.getElementById('notice')).display + '|' +"
                               " document.getElementById('notice').textContent")
        check(failures, notice.startswith("block|") and "progress will not be kept" in notice,
              f"{what}: no notice: {notice!r}")
        # A narrow tab on the top edge, on a desktop window and a phone held upright: the joystick,
        # the interact button and the labels along the bottom stay uncovered.
        for width, height in ((1280, 720), (450, 975)):
            page.set_size(width, height, mobile=width < height)
            page.pump(0.3)
            box = page.evaluate("JSON.stringify((function (r) { return [r.left, r.top, r.width,"
                                " r.height, innerWidth, innerHeight]; })(document.getElementById("
                                "'notice').getBoundingClientRect()))")
            left, top, w, h, inner_w, inner_h = json.loads(box)
            check(failures, top <= 0.5 and top + h <= 0.12 * inner_h and w <= 0.9 * inner_w + 0.5
                  and left >= -0.5 and left + w <= inner_w + 0.5,
                  f"{what}: at {width}x{height} the notice is not a narrow tab on the top edge:"
                  f" {box}")
        page.set_size(1280, 720)
        outcome = webtest.scenario(page, [{"call": "CurrencyStorage.SetMoney", "args": [55]}, {"frames": 30},
                             {"expect": {"pref": "Money", "equals": {"float": 55.0}}}])
        check(failures, outcome["code"] == 0, f"{what}: the game does not play: {outcome}")
        page.pump(0.5)
        shot = os.path.join(work, "refused.png")
        page.screenshot(shot)
        green, colours = webtest.farm_colours(shot)
        if green < 0.2 or colours < 12:
            kept_shot = os.path.join(tempfile.gettempdir(), "farm-web-refused.png")
            shutil.copy(shot, kept_shot)
            failures.append(f"{what}: the screenshot does not show the farm (kept as {kept_shot})")
        # A tap on it puts it away, and the game plays on.
        page.evaluate("document.getElementById('notice-close').click()")
        shown = page.evaluate("getComputedStyle(document.getElementById('notice')).display")
        check(failures, shown == "none", f"{what}: a tap left the notice shown ({shown!r})")
        outcome = webtest.scenario(page, [{"call": "CurrencyStorage.SetMoney", "args": [56]}, {"frames": 5},
                             {"expect": {"pref": "Money", "equals": {"float": 56.0}}}])
        check(failures, outcome["code"] == 0, f"{what}: the game stops after the notice: {outcome}")
        errors = [line for line in page.console if "abort" in line.lower() or "uncaught" in line.lower()]
        check(failures, not errors, f"{what}: errors in the console: {errors[:3]}")


def main():
    dist = sys.argv[1] if len(sys.argv) > 1 else "build-web/dist"
    if not os.path.isfile(os.path.join(dist, "index.html")):
        print(f"save_test: no page in {dist} (scripts/web build makes it)")
        return 1
    failures = []
    profile = tempfile.mkdtemp(prefix="farm-web-save-profile-")
    try:
        played = kept_across_reloads(dist, profile, failures)
        kept_across_browsers(dist, profile, played, failures)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    for what, script, reason in REFUSALS:
        refused(dist, what, script, reason, failures)
    for failure in failures:
        print("save_test: FAIL:", failure)
    if not failures:
        print("save_test: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
