#pragma once
// The microphone level meter shared by the wheat timer panel and the trader's negotiation: it
// records the first microphone, measures the loudness of the newest samples at a fixed interval,
// smooths it for display and lights a bar of coloured segments. The two owners differ only in the
// settings at the bottom (how they record and the name their warnings carry).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class MicLevelMeter {
  public:
    // --- settings (the same names and defaults in both owners) ---
    int sampleRate = 16000;             ///< Hz asked of the microphone
    int meterWindowSamples = 1024;      ///< frames per measurement; at least 256 once prepared
    float meterUpdateInterval = 0.05f;  ///< seconds between measurements; never below 0.01
    std::vector<Ref<Image>> segments;   ///< first = lowest level
    bool useDb = true;                  ///< decibel measure, else the boosted RMS measure
    float minDb = -45;                  ///< shown as an empty bar
    float maxDb = -8;                   ///< shown as a full bar
    float rmsBoost = 10;
    float signalFloor = 0.01f;     ///< levels below it count as silence
    float riseSpeed = 10;          ///< shown level per second, upwards
    float fallSpeed = 5;           ///< shown level per second, downwards
    float startReadDelay = 0.08f;  ///< seconds without measurement after a start
    float idleAlpha = 0.25f;
    float emptyAlpha = 0.15f;
    Color idleTint{1, 1, 1, 1};  ///< idle and unlit segments; its alpha is replaced
    Color lowLevelColor{0, 1, 0, 1};
    Color highLevelColor{1, 0, 0, 1};

    // --- what differs between the owners ---
    std::string ownerName = "WheatPlotsSystem";  ///< the "[Owner]" prefix of the warnings
    bool loopRecording = true;                   ///< record into a looping clip
    int recordLengthSeconds = 1;                 ///< length of the clip recorded into

    /// On the owner's creation: raises the window to 256 and sizes the scratch buffer.
    void PrepareBuffer();
    /// On the owner's creation: the idle, empty and lit colours; enables every segment.
    void CacheColors();

    /// Ends any recording, clears the levels, starts the read delay and records the first device.
    /// False (with one warning) when there is no device or the recording does not start.
    bool Start(Engine& engine);
    /// Ends the recording of the device in use, if it still records; forgets device and clip.
    void Stop(Engine& engine);

    /// One measurement into the raw level, unless the interval since the last has not passed.
    void UpdateMicSignal(Engine& engine);
    /// The level the signal asks for this frame: 0 during the read delay (which counts `dt`
    /// down), else the raw level after one measurement.
    float UpdateTarget(Engine& engine, float dt);
    /// Moves the shown level toward `target` at the rise or fall speed.
    void SmoothToward(float target, float dt);
    /// One frame of the meter: target, smoothing, and the bar drawn active.
    void Step(Engine& engine, float dt);
    /// Draws the bar: `level01` lights segments only when `active`.
    void ApplyMeter(float level01, bool active);
    /// Levels, timers and read delay back to 0 (the owner redraws the bar).
    void ResetLevels();

    /// The loudness (0..1) of the window of frames that ends at `writePos` in `clip`; the loudest
    /// channel of each frame counts. Before a looping clip first wraps, only the frames written
    /// so far count; once it has `wrapped`, the window reaches back across the seam. Copies
    /// through `scratch`, which is grown when too small.
    float Measure(const AudioClip& clip, int writePos, bool wrapped,
                  std::vector<float>& scratch) const;

    float rawLevel01() const { return _rawLevel01; }
    float displayedLevel01() const { return _displayedLevel01; }
    void SetDisplayedLevel01(float level) { _displayedLevel01 = level; }
    float readDelayLeft() const { return _readDelayLeft; }
    bool isRecording() const { return _micClip != nullptr; }
    const std::optional<std::string>& device() const { return _device; }
    const std::shared_ptr<AudioClip>& micClip() const { return _micClip; }
    const std::vector<Color>& segmentFillColors() const { return _segmentFillColors; }
    Color idleColor() const { return _idleColor; }
    Color emptyColor() const { return _emptyColor; }

  private:
    std::optional<std::string> _device;
    std::shared_ptr<AudioClip> _micClip;
    std::vector<float> _meterBuffer;
    int _lastWritePos = 0;
    bool _wrapped = false;  // the looping clip has come round at least once
    double _nextMeterReadTime = 0;
    float _readDelayLeft = 0;
    float _rawLevel01 = 0;
    float _displayedLevel01 = 0;
    Color _idleColor{1, 1, 1, 0.25f};
    Color _emptyColor{1, 1, 1, 0.15f};
    std::vector<Color> _segmentFillColors;
};

}  // namespace farm
