"""An animal's voice recorded in the page through a real browser microphone: chromium's fake
capture plays a spoken WAV (espeak-ng, sox) into getUserMedia, SDL's capture takes it, the recorder
saves its voice file in /data, and the file's decoded samples must follow the WAV. Then the player
is kept waiting at the browser's question (the banner), and refuses it (the notice, no crash).
    python3 tests/web/voice_test.py [DIST]    (espeak-ng and sox are installed when missing)"""
import cmath
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

RATE = 16000
PERIOD = 1 << 16  # the WAV's length in samples: chromium plays it round and round
# Speech through the browser's resampling and the 4-bit codec, each window at its best lag:
# 0.95-0.99 measured, and 0.96-0.97 as a whole when the browser dropped no chunk (0.6-0.8 when it
# did, once as its stream settled). SDL's default 512-frame capture buffer lost whole buffers
# while the page drew (0.2-0.5 by windows); a silent file or a wrong signal fall far below.
MIN_CORRELATION = 0.85
MIN_IN_ORDER = 0.6
FIRST_FRAME = re.compile(r"first frame drawn (\d+) ms after start")
SAVED = re.compile(r"Saved compressed voice for Dog")

# Runs before the page's own scripts, so the page's microphone script wraps it: "hold" keeps the
# player at the question until the test answers, "refuse" says no as a player's "Block" does.
QUESTION = """
(function () {
  var media = navigator.mediaDevices, ask = media.getUserMedia.bind(media);
  media.getUserMedia = function (constraints) {
    window.farmAskedWith = JSON.stringify(constraints);
    var mode = sessionStorage.getItem("farmMicTest") || "hold";
    if (mode === "refuse")
      return Promise.reject(new DOMException("Permission denied", "NotAllowedError"));
    return new Promise(function (resolve) {
      window.farmAnswer = function () { resolve(ask(constraints)); };
    });
  };
})();
"""


def ensure_tools():
    if shutil.which("espeak-ng") and shutil.which("sox"):
        return
    print("voice_test: installing espeak-ng and sox")
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends",
                           "espeak-ng", "sox"], check=True, env=env, stdout=subprocess.DEVNULL)


def make_speech(folder):
    """A spoken sentence as 16-bit mono at RATE, exactly PERIOD samples (its silences trimmed,
    then padded); its samples as floats. The path is absolute and without "..": chromium
    silently reads nothing otherwise."""
    spoken = os.path.join(folder, "spoken.wav")
    converted = os.path.join(folder, "converted.wav")
    speech = os.path.realpath(os.path.join(folder, "speech.wav"))
    subprocess.run(["espeak-ng", "-v", "en", "-s", "160", "-w", spoken,
                    "Hello farmer! My sheep wants more wheat."], check=True)
    subprocess.run(["sox", spoken, "-b", "16", converted, "remix", "-", "rate", str(RATE),
                    "norm", "-3"], check=True)
    with wave.open(converted) as w:
        assert w.getframerate() == RATE and w.getnchannels() == 1 and w.getsampwidth() == 2
        frames = w.readframes(w.getnframes())
    pcm = list(struct.unpack(f"<{len(frames) // 2}h", frames))
    loud = [i for i, v in enumerate(pcm) if abs(v) > 300]
    pcm = pcm[loud[0]:loud[-1] + 1]
    lead = RATE // 10
    assert lead + len(pcm) < PERIOD, f"the sentence is {len(pcm) / RATE:.2f} s, too long"
    pcm = ([0] * lead + pcm + [0] * PERIOD)[:PERIOD]
    with wave.open(speech, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{PERIOD}h", *pcm))
    return speech, [v / 32768 for v in pcm]


STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60,
         66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371,
         408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878,
         2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845,
         8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086,
         29794, 32767]
INDEX = [-1, -1, -1, -1, 2, 4, 6, 8]


def decode_voice(data):
    """(rate, samples as floats) of a voice file: "VADP", rate, count, block size, IMA blocks."""
    assert data[:4] == b"VADP", data[:4]
    rate, total, block = struct.unpack("<iii", data[4:16])
    assert rate > 0 and total > 0 and block >= 8, (rate, total, block)
    body, out = data[16:], []
    for start in range(0, len(body) - 3, block):
        if len(out) >= total:
            break
        predictor = struct.unpack("<h", body[start:start + 2])[0]
        index = min(body[start + 2], 88)
        out.append(predictor)
        for byte in body[start + 4:start + block]:
            for code in (byte & 15, byte >> 4):
                if len(out) >= total:
                    break
                step = STEPS[index]
                diff = step >> 3
                if code & 4:
                    diff += step
                if code & 2:
                    diff += step >> 1
                if code & 1:
                    diff += step >> 2
                predictor = max(-32768, min(32767, predictor - diff if code & 8 else predictor + diff))
                index = max(0, min(88, index + INDEX[code & 7]))
                out.append(predictor)
    out += [0] * (total - len(out))
    return rate, [v / 32768 for v in out]


def fft(values, inverse=False):
    """Radix-2 FFT of a list whose length is a power of two."""
    n = len(values)
    a = list(values)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    sign = 1 if inverse else -1
    while size <= n:
        w = cmath.exp(sign * 2j * math.pi / size)
        half = size // 2
        twiddles = [w ** k for k in range(half)]
        for start in range(0, n, size):
            for k in range(half):
                u, v = a[start + k], a[start + k + half] * twiddles[k]
                a[start + k], a[start + k + half] = u + v, u - v
        size *= 2
    if inverse:
        a = [x / n for x in a]
    return a


def best_correlation(recorded, reference):
    """The normalised correlation of the recording with the looping reference at the lag that
    fits best (any lag: the WAV runs round while the page starts), and that lag in samples."""
    n = len(reference)
    x = (recorded + [0.0] * n)[:n]
    spectrum = [r * y.conjugate() for r, y in zip(fft(reference), fft(x))]
    scores = [v.real for v in fft(spectrum, inverse=True)]
    lag = max(range(n), key=lambda k: scores[k])
    window = [reference[(i + lag) % n] for i in range(len(recorded))]
    norm = math.sqrt(sum(v * v for v in recorded) * sum(v * v for v in window))
    return (scores[lag] / norm if norm > 0 else 0.0), lag


def windowed_correlation(recorded, reference, window=4096):
    """The loud windows' correlations, each at its own best lag, weighted by their energy; and the
    share of them at the lag of the loudest one (within 25 ms). The browser's capture may drop or
    repeat a 10 ms chunk as its stream settles, which moves the lag of what follows: a voice heard
    in order keeps one lag in most windows, a wrong or reshaped signal fits in none."""
    results = []
    for start in range(0, len(recorded) - window + 1, window):
        part = recorded[start:start + window]
        energy = sum(v * v for v in part)
        if math.sqrt(energy / window) < 0.02:
            continue
        correlation, lag = best_correlation(part, reference)
        results.append((energy, correlation, (lag - start) % len(reference)))
    if not results:
        return 0.0, 0.0
    total = sum(e for e, _, _ in results)
    mean = sum(e * c for e, c, _ in results) / total
    main_lag = max(results)[2]
    near = sum(1 for _, _, lag in results
               if min((lag - main_lag) % len(reference), (main_lag - lag) % len(reference)) <= 400)
    return mean, near / len(results)


def run_steps(page, *steps):
    """Scenario steps in the page (its scenario hook); they run between two of the browser's
    frames, so real time, and the microphone, pass only between two calls."""
    webtest.run_steps(page, steps)


def call(page, name, obj=""):
    step = {"call": name}
    if obj:
        step["object"] = obj
    run_steps(page, step)




def wait_for(page, pattern, timeout=15):
    return page.wait_console(re.compile(pattern), timeout=timeout)


def crashed(page):
    return [line for line in page.console
            if "abort" in line.lower() or "uncaught" in line.lower() or "exception" in line.lower()]


def set_permission(page, setting):
    """What the browser has stored for the page's microphone: "prompt", "granted", "denied"."""
    page.send("Browser.setPermission", {"permission": {"name": "microphone"}, "setting": setting,
                                        "origin": f"http://127.0.0.1:{webtest.PORT}"}, session=False)


def start_page(page):
    # The fake capture's flag stores "granted"; a player's first visit is asked.
    set_permission(page, "prompt")
    page.open_page("about:blank")
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": QUESTION})
    page.send("Page.navigate", {"url": webtest.page_url()})
    page.set_size(1280, 720)
    page.wait_console(FIRST_FRAME, timeout=90)


def recorded_voice(page, failures, reference):
    """Records the dog's voice through the fake microphone, kept at the question for a second."""
    page.evaluate("sessionStorage.setItem('farmMicTest', 'hold')")
    pressed_at = time.monotonic()
    call(page, "VoiceAnimalRecorder.Record")
    wait_for(page, r"\[MicrophoneNotice\] asking the player to allow the microphone")
    page.pump(0.2)
    shown = page.evaluate("Module.farmMicrophone.state")
    if shown != "pending":
        failures.append(f"while the browser asks, the page's microphone state is {shown!r}")
    asked = page.evaluate("window.farmAskedWith")
    for constraint in ("echoCancellation", "noiseSuppression", "autoGainControl"):
        if f'"{constraint}":false' not in (asked or ""):
            failures.append(f"getUserMedia was asked without {constraint} off: {asked}")
    asked_at = time.monotonic()
    page.evaluate("window.farmAnswer()")
    wait_for(page, r"Microphone: permission granted")
    page.pump(3.5)
    call(page, "VoiceAnimalRecorder.Confirm")
    wait_for(page, SAVED.pattern)
    data = webtest.read_data_file(page, "/data/Voices/dog_voice.adpcm", binary=True)
    if data is None:
        raise RuntimeError("the confirmed voice is not in /data/Voices")
    rate, samples = decode_voice(data)
    if rate != RATE:
        failures.append(f"the voice file is at {rate} Hz, not {RATE}")
    heard = len(samples) / rate
    # The recording is three seconds from the press; the question took some of them, and what
    # the browser had not yet handed over at the end is not in it.
    at_question = asked_at - pressed_at
    missing = 3.0 - at_question - heard
    correlation, lag = best_correlation(samples, reference)
    windows, in_order = windowed_correlation(samples, reference)
    rms = math.sqrt(sum(v * v for v in samples) / max(1, len(samples)))
    print(f"voice_test: voice file {len(data)} bytes, {len(samples)} samples ({heard:.2f} s heard, "
          f"{at_question:.2f} s at the question, {missing:.2f} s more not delivered in time), "
          f"RMS {rms:.3f}; "
          f"correlation {correlation:.3f} as a whole (lag {lag} of {PERIOD}), {windows:.3f} by "
          f"0.26 s windows, {in_order:.0%} of them at one lag")
    if windows < MIN_CORRELATION or in_order < MIN_IN_ORDER:
        failures.append(f"the voice file's samples correlate {windows:.3f} with the WAV by windows "
                        f"(at least {MIN_CORRELATION}), {in_order:.0%} of them at one lag (at least "
                        f"{MIN_IN_ORDER:.0%})")
    return asked_at


def reload(page):
    page.console.clear()  # the lines of the page before belong to it
    page.reload()
    page.wait_console(FIRST_FRAME, timeout=90)


def refused(page, failures):
    """The player says no at the question, then the browser remembers it: the notice, each time."""
    voice = "(function () { var p = FS.analyzePath('/data/Voices/dog_voice.adpcm');" \
            " return p.exists ? Array.from(FS.readFile(p.path)).join(',') : null; })()"
    recorded = page.evaluate(voice)
    if recorded is None:
        failures.append("no voice file before the reload")
    page.evaluate("sessionStorage.setItem('farmMicTest', 'refuse')")
    reload(page)
    if page.evaluate(voice) != recorded:
        failures.append("the recorded voice file did not come back whole after a reload")
    seen = len(page.console)
    call(page, "VoiceAnimalRecorder.Record")
    wait_for(page, r"\[MicrophoneNotice\] the microphone is refused; telling the player")
    page.pump(3.5)
    lines = page.console[seen:]
    if not any("nothing was recorded" in line or "No microphone devices found." in line
               for line in lines):
        failures.append("a refused recording did not end as one without a microphone: "
                        + " | ".join(lines[-8:]))
    if any(SAVED.search(line) for line in lines):
        failures.append("a refused recording saved a voice")
    # The voice saved before is kept as it was: a refused recording neither replaces nor drops it.
    if page.evaluate(voice) != recorded:
        failures.append("a refused recording changed the voice file saved before it")

    # The browser now says "denied" from the start: haggling finds no microphone, and is told.
    set_permission(page, "denied")
    reload(page)
    page.pump(0.5)
    state = page.evaluate("Module.farmMicrophone.state")
    if state != "denied":
        failures.append(f"a blocked microphone reads {state!r} at the start, not 'denied'")
    run_steps(page, {"click": "ConsentForm/Panel/AcceptButton"})  # a first start asks
    call(page, "ErrorUI.HideCheckAndReset")  # a panel open at the start may have asked already
    call(page, "Interactable2D.Interact", "World/TraderStall")
    page.console.clear()
    call(page, "NegotiationDiscountSystem.Record")
    wait_for(page, r"\[NegotiationDiscountSystem\] No microphone devices found.")
    wait_for(page, r"\[MicrophoneNotice\] the microphone is refused; telling the player")
    page.pump(0.5)
    shot = os.path.join(tempfile.gettempdir(), "farm-web-mic-refused.png")
    page.screenshot(shot)
    print(f"voice_test: the refusal's notice on screen: {shot}")


def main():
    dist = sys.argv[1] if len(sys.argv) > 1 else "build-web/dist"
    if not os.path.isfile(os.path.join(dist, "index.html")):
        print(f"voice_test: no page in {dist} (scripts/web build makes it)")
        return 1
    ensure_tools()
    failures = []
    folder = tempfile.mkdtemp(prefix="farm-web-voice-")
    try:
        speech, reference = make_speech(folder)
        flags = ["--use-fake-ui-for-media-stream", "--use-fake-device-for-media-stream",
                 "--use-file-for-fake-audio-capture=" + speech]
        with webtest.served_page(dist, flags) as (page, work):
            start_page(page)
            try:
                recorded_voice(page, failures, reference)
                refused(page, failures)
            except (TimeoutError, RuntimeError) as e:
                failures.append(str(e))
            failures += [f"the page crashed: {line}" for line in crashed(page)]
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("voice_test: FAIL:", failure)
    if not failures:
        print("voice_test: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
