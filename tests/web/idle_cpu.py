"""The CPU the browser's processes take together while the farm stands still: the page loads in a
headless chromium, settles, then every process of the browser's tree is read from /proc over the
window. A measurement, not a test (the figure depends on the machine's load).
    FARM_WEB_TEST_PORT=N python3 tests/web/idle_cpu.py [DIST] [--seconds S] [--size WxH]
                                                        [--settle S] [--mobile]"""
import argparse
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

FIRST_FRAME = re.compile(r"first frame drawn (\d+) ms after start")
TICKS = os.sysconf("SC_CLK_TCK")


def children_map():
    kids = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        kids.setdefault(int(fields[1]), []).append(int(name))
    return kids


def tree_ticks(root):
    """{pid: utime + stime in ticks} of root and everything below it."""
    kids, found, todo = children_map(), {}, [root]
    while todo:
        pid = todo.pop()
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        found[pid] = int(fields[11]) + int(fields[12])
        todo.extend(kids.get(pid, []))
    return found


def measure(root, seconds):
    """Cores used by the tree over `seconds`; a process born meanwhile counts from zero."""
    before = tree_ticks(root)
    start = time.monotonic()
    time.sleep(seconds)
    after = tree_ticks(root)
    elapsed = time.monotonic() - start
    shares = {}
    for pid, t in after.items():
        shares[process_kind(pid)] = shares.get(process_kind(pid), 0) + (t - before.get(pid, 0))
    cores = {kind: ticks / TICKS / elapsed for kind, ticks in shares.items()}
    return sum(cores.values()), len(after), cores


def process_kind(pid):
    """Chromium's --type of the process (renderer, gpu-process, utility...), "browser" without."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            args = f.read().replace(b"\0", b" ").split()
    except OSError:
        return "gone"
    for arg in args:
        if arg.startswith(b"--type="):
            return arg[7:].decode()
    return "browser"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dist", nargs="?", default="build-web/dist")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--settle", type=float, default=5, help="seconds after the first frame")
    parser.add_argument("--size", default="1280x720")
    parser.add_argument("--mobile", action="store_true", help="a phone's screen, touch on")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    with webtest.served_page(args.dist) as (page, _work):
        page.open_page(webtest.page_url())
        page.set_size(width, height, mobile=args.mobile)
        if args.mobile:
            page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.wait_console(FIRST_FRAME, timeout=90)
        # The browser's own start-up work (the compile of the wasm, the data's decode) ends first.
        page.pump(args.settle)
        cores, processes, kinds = measure(page.process.pid, args.seconds)
        print(f"idle_cpu: {cores:.3f} core over {args.seconds:g} s, {processes} chromium processes, "
              f"{width}x{height}{' mobile' if args.mobile else ''}")
        print("idle_cpu: by process type: " + ", ".join(
            f"{kind} {share:.3f}" for kind, share in sorted(kinds.items(), key=lambda k: -k[1])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
