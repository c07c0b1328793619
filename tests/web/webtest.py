"""What every page test shares: chromium (installed when missing), the local server on the page's
fixed origin, and reading the PNG screenshots Chromium writes.
    FARM_WEB_TEST_PORT=N   the port the tests serve on (default 8000; the saves belong to one exact
                           origin, so a test keeps its port across reloads)"""
import contextlib
import json
import os
import shutil
import subprocess
import tempfile
import threading
import zlib

import browser
import serve

PORT = int(os.environ.get("FARM_WEB_TEST_PORT", "8000"))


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


@contextlib.contextmanager
def served_page(dist, extra_flags=(), profile=None):
    """A headless chromium with the page's folder served on PORT; yields (browser, work folder).
    A given profile folder outlives the browser (a restart with the same profile keeps its saves)."""
    ensure_chromium()
    server = serve.serve(dist, PORT)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    work = tempfile.mkdtemp(prefix="farm-web-test-")
    page = browser.Browser(profile or os.path.join(work, "profile"),
                           ["--autoplay-policy=no-user-gesture-required", *extra_flags])
    try:
        yield page, work
    finally:
        page.close()
        server.shutdown()
        server.server_close()
        shutil.rmtree(work, ignore_errors=True)


def page_url():
    return f"http://127.0.0.1:{PORT}/index.html"


def scenario(page, steps):
    """Runs scenario steps in the page through its hook (Module.farmScenario); they run between
    two of the browser's frames. The outcome: {code, out, err, files}."""
    script = json.dumps({"steps": list(steps)})
    return page.evaluate(f"Module.farmScenario({json.dumps(script)})")


def run_steps(page, steps):
    """Scenario steps that must pass: a failed one raises, with the runner's report."""
    outcome = scenario(page, steps)
    if outcome.get("code") != 0:
        raise RuntimeError(f"steps {steps} failed: {outcome.get('out')} {outcome.get('err')}")
    return outcome


def dump_prefs(page):
    """The game's preferences as its own dump_prefs writes them."""
    return json.loads(run_steps(page, [{"dump_prefs": "prefs.json"}])["files"]["prefs.json"])


def read_data_file(page, path, binary=False):
    """A file of the page's file system (text, or bytes), None when it is missing."""
    where = json.dumps(path)
    if binary:
        values = page.evaluate(f"FS.analyzePath({where}).exists ? Array.from(FS.readFile({where})) : null")
        return None if values is None else bytes(values)
    return page.evaluate(f"FS.analyzePath({where}).exists ? FS.readFile({where}, {{encoding: 'utf8'}}) : null")
