"""The page in a real headless Chromium: it loads from the local server, draws its first frame (the
game's own console line) and shows the farm (a screenshot with the farm's colours).
    python3 tests/web/page_test.py [DIST]    (default build-web/dist; chromium is installed when
                                              missing)"""
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

FIRST_FRAME = re.compile(r"first frame drawn (\d+) ms after start")


def main():
    dist = sys.argv[1] if len(sys.argv) > 1 else "build-web/dist"
    if not os.path.isfile(os.path.join(dist, "index.html")):
        print(f"page_test: no page in {dist} (scripts/web build makes it)")
        return 1
    failures = []
    started = time.monotonic()
    with webtest.served_page(dist) as (page, work):
        page.open_page(webtest.page_url())
        page.set_size(1280, 720)
        try:
            ms = int(page.wait_console(FIRST_FRAME, timeout=90).group(1))
            print(f"page_test: first frame drawn {ms} ms after the game's start, "
                  f"{time.monotonic() - started:.1f} s after chromium started")
        except TimeoutError as e:
            failures.append(str(e))
        page.pump(1.0)
        shot = os.path.join(work, "first-frame.png")
        page.screenshot(shot)
        green, colours = webtest.farm_colours(shot)
        print(f"page_test: screenshot {green:.0%} grass green, {colours} colours")
        if green < 0.2 or colours < 12:
            kept = os.path.join(tempfile.gettempdir(), "farm-web-first-frame.png")
            shutil.copy(shot, kept)
            failures.append(f"the screenshot does not show the farm (kept as {kept})")
        errors = [line for line in page.console if "[error]" in line.lower() or "abort" in line.lower()]
        if errors:
            failures.append("errors in the console: " + " | ".join(errors[:5]))
    for failure in failures:
        print("page_test: FAIL:", failure)
    if not failures:
        print("page_test: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
