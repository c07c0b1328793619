// The page's fatal crash reports (the page's half of web_crash_handler.cpp): an abort, a trap of
// the wasm or an uncaught error appends one line to the crash file in the saved data folder, in
// the desktop's form, {"fatal": {"signal", "uncaught_exception", "breadcrumbs", "frames": [{"pc",
// "function"}]}}, and shows it on the console. The wasm is dead by then: this runs on its own,
// from the file's path and breadcrumbs handed over while the game ran.
(function () {
  var kCrumbs = 8;
  // The browser keeps ten frames of a stack by default; the game's calls run deeper.
  Error.stackTraceLimit = 64;
  var crash = { file: null, crumbs: [], written: false };
  Module.farmCrash = crash;

  crash.note = function (text) {
    crash.crumbs.push(text);
    if (crash.crumbs.length > kCrumbs) crash.crumbs.shift();
  };

  // The wasm frames of a V8 stack: "at NAME (URL:wasm-function[I]:0xPC)", NAME being the name
  // section's (absent without one).
  crash.frames = function (stack) {
    var frames = [];
    var pattern = /at (?:(.+?) \()?\S*?:wasm-function\[(\d+)\]:(0x[0-9a-f]+)\)?\s*$/;
    String(stack || "").split("\n").forEach(function (line) {
      var m = pattern.exec(line.trim());
      if (!m) return;
      var frame = { pc: m[3] };
      var name = m[1] && m[1].replace(/^[^\s(]*\.wasm\./, "").replace(/^\$/, "");
      // Templates' names run to kilobytes: the start tells the function.
      if (name && !/^wasm-function\[/.test(name)) frame["function"] = name.substring(0, 255);
      frames.push(frame);
    });
    return frames;
  };

  function append(path, text) {
    FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/");
    var bytes = intArrayFromString(text, true);
    var stream = FS.open(path, "a+");
    try {
      // A run that ended in the middle of a line left it without its newline.
      var size = FS.stat(path).size;
      if (size > 0) {
        var last = new Uint8Array(1);
        FS.read(stream, last, 0, 1, size - 1);
        if (last[0] !== 10) bytes.unshift(10);
      }
      FS.write(stream, new Uint8Array(bytes), 0, bytes.length);
    } finally {
      FS.close(stream);
    }
  }

  crash.report = function (signal, message, stack) {
    if (crash.written) return;  // an abort is also thrown on as an error
    crash.written = true;
    var report = { signal: signal };
    if (message) report.uncaught_exception = String(message);
    report.breadcrumbs = crash.crumbs.slice();
    report.frames = crash.frames(stack);
    var line = JSON.stringify({ fatal: report });
    console.error("[CrashReports] " + line);
    // Collection off (no consent yet, or the services never started): the console only.
    if (!crash.file) return;
    try {
      append(crash.file, line + "\n");
      // The saved data folder keeps it over the reload a player makes next (saved_data.js:
      // written back at once, with a copy in localStorage; nothing where storage is refused).
      _farm_saved_data_write(1);
    } catch (e) {
      console.error("[CrashReports] the crash report was not written: " + e);
    }
  };

  var previousOnAbort = Module.onAbort;
  Module.onAbort = function (what) {
    crash.report("SIGABRT", what, new Error().stack);
    if (previousOnAbort) previousOnAbort(what);
  };
  // An error thrown out of the wasm, or out of the page's script, nobody caught.
  function uncaught(error, fallbackMessage) {
    var thrown = crash.thrown;
    if (thrown && (error === thrown.ptr || (error && error.stack === undefined))) {
      // A C++ exception: it ends the game as std::terminate would, with abort.
      crash.report("SIGABRT", thrown.what ? thrown.type + ": " + thrown.what : thrown.type,
                   thrown.stack);
      return;
    }
    var trap = typeof WebAssembly !== "undefined" && error instanceof WebAssembly.RuntimeError;
    crash.report(trap ? "wasm trap" : "uncaught error",
                 (error && error.message) || fallbackMessage || String(error),
                 (error && error.stack) || new Error().stack);
  }
  window.addEventListener("error", function (event) { uncaught(event.error, event.message); });
  window.addEventListener("unhandledrejection", function (event) { uncaught(event.reason, ""); });
})();
