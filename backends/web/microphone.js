// The page's microphone, before SDL's code runs. SDL's capture asks getUserMedia for audio with
// the browser's defaults, whose echo cancellation, noise suppression and gain control reshape a
// voice: every audio request is made with the three off, so the game records what was said.
// The player's answer is kept in Module.farmMicrophone.state for the game to read: "unasked",
// "pending" (the browser is asking), "granted" or "denied" (refused, or no microphone).
(function () {
  var mic = Module["farmMicrophone"] = {
    state: "unasked",
    streams: [],
    // What the game reads: 0 not asked, 1 pending, 2 granted, 3 denied.
    code: function () { return { pending: 1, granted: 2, denied: 3 }[mic.state] || 0; },
    // SDL only detaches a closed stream's tracks, which keeps the browser's recording mark on.
    stopTracks: function () {
      mic.streams.forEach(function (stream) {
        stream.getTracks().forEach(function (track) { track.stop(); });
      });
      mic.streams = [];
    },
  };
  var media = typeof navigator !== "undefined" ? navigator.mediaDevices : undefined;
  if (!media || !media.getUserMedia) return;
  var permissions = navigator.permissions;

  // The browser's stored answer: a page opened again after a "block" knows it at once.
  function fromStored(stored) {
    if (mic.state === "pending") return;
    mic.state = stored === "granted" ? "granted" : stored === "denied" ? "denied" : "unasked";
  }
  if (permissions && permissions.query) {
    permissions.query({ name: "microphone" }).then(function (status) {
      fromStored(status.state);
      status.onchange = function () { fromStored(status.state); };
    }, function () {});
  }

  var ask = media.getUserMedia.bind(media);
  media.getUserMedia = function (constraints) {
    if (!constraints || !constraints.audio) return ask(constraints);
    var audio = typeof constraints.audio === "object" ? Object.assign({}, constraints.audio) : {};
    audio.echoCancellation = false;
    audio.noiseSuppression = false;
    audio.autoGainControl = false;
    var raw = Object.assign({}, constraints, { audio: audio });
    if (mic.state !== "granted") mic.state = "pending";
    return ask(raw).then(function (stream) {
      mic.state = "granted";
      mic.streams.push(stream);
      return stream;
    }, function (error) {
      console.log("Microphone: getUserMedia refused: " + (error && error.name) + ": " +
                  (error && error.message));
      mic.state = "denied";
      // A prompt closed without an answer may be asked again: once the game has seen this
      // refusal (a frame or so), the stored answer decides.
      setTimeout(function () {
        if (permissions && permissions.query) {
          permissions.query({ name: "microphone" }).then(function (status) {
            if (mic.state === "denied" && status.state === "prompt") mic.state = "unasked";
          }, function () {});
        }
      }, 1000);
      throw error;
    });
  };
})();
