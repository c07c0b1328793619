"""The page in a real headless Chromium: it loads from the local server, draws its first frame (the
game's own console line) and shows the farm (a screenshot with the farm's colours).
    python3 tests/web/page_test.py [DIST]    (default build-web/dist; chromium is installed when
                                              missing)"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import serve  # noqa: E402

PORT = 8000  # the saves belong to one exact origin: a fixed address
FIRST_FRAME = re.compile(r"first frame drawn (\d+) ms after start")


def ensure_chromium():
    if browser.find_chromium():
        return
    print("page_test: installing chromium")
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "chromium"],
                   check=True, env=env, stdout=subprocess.DEVNULL)


def png_pixels(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG, as Chromium writes them."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            assert body[8] == 8 and body[9] in (2, 6), "only 8-bit RGB(A)"
            channels = 3 if body[9] == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, [[tuple(r[x * channels:x * channels + 3]) for x in range(width)] for r in rows]


def farm_colours(path):
    """The share of grass-green pixels (the consent form dims them at a first start) and the
    number of distinct coarse colours."""
    width, height, rows = png_pixels(path)
    green, colours, total = 0, set(), 0
    for row in rows[::4]:
        for r, g, b in row[::4]:
            total += 1
            colours.add((r // 32, g // 32, b // 32))
            if g > 50 and g > r + 15 and g > b + 15:
                green += 1
    return green / total, len(colours)


def main():
    dist = sys.argv[1] if len(sys.argv) > 1 else "build-web/dist"
    if not os.path.isfile(os.path.join(dist, "index.html")):
        print(f"page_test: no page in {dist} (scripts/web build makes it)")
        return 1
    ensure_chromium()
    server = serve.serve(dist, PORT)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    work = tempfile.mkdtemp(prefix="farm-web-test-")
    failures = []
    started = time.monotonic()
    page = browser.Browser(os.path.join(work, "profile"), ["--autoplay-policy=no-user-gesture-required"])
    try:
        page.open_page(f"http://127.0.0.1:{PORT}/index.html")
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
        green, colours = farm_colours(shot)
        print(f"page_test: screenshot {green:.0%} grass green, {colours} colours")
        if green < 0.2 or colours < 12:
            kept = os.path.join(tempfile.gettempdir(), "farm-web-first-frame.png")
            shutil.copy(shot, kept)
            failures.append(f"the screenshot does not show the farm (kept as {kept})")
        errors = [line for line in page.console if "[error]" in line.lower() or "abort" in line.lower()]
        if errors:
            failures.append("errors in the console: " + " | ".join(errors[:5]))
    finally:
        page.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("page_test: FAIL:", failure)
    if not failures:
        print("page_test: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
