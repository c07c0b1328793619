/*
 * Assembles the engine from the host's options: log and workers first, then screen, interface,
 * text and sound systems, then services and scenes. The beforeStart hook runs last, so it can
 * replace what was set here, such as the text measurer. No scene is loaded until Start is called.
 */
#include "app/game_host.h"

#include "backends/headless/approx_text_measurer.h"
#include "backends/headless/null_audio_output.h"
#include "engine/ui_events.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/text_metrics.h"
#include "scenes/game_scenes.h"

namespace farm {

GameHost::GameHost(HostOptions options) {
    // The log sink and workers are moved out of options here, so later lines must not use them
    // from there.
    engine_ = std::make_unique<Engine>(Engine::Setup{options.dataDir, options.clock, options.system,
                                                     options.echoLog, std::move(options.logSink),
                                                     std::move(options.workers)});
    Engine& e = *engine_;
    if (options.dataWritten) {
        prefsSaved_ = e.prefs().OnSaved.Subscribe(options.dataWritten);
        // The callback is captured by copy because options ends with the constructor, while the
        // subscription lives on in the host.
        fileWritten_ = e.files().OnWritten.Subscribe(
            [written = options.dataWritten](const std::filesystem::path&) { written(); });
    }
    e.Get<Screen>() = Screen{options.screenWidth, options.screenHeight, options.touchScreen};
    InstallUiSystems(e);
    // Without fonts until a window's renderer brings its own (in beforeStart).
    e.Get<TextMetrics>().measurer = std::make_shared<ApproxTextMeasurer>();
    std::shared_ptr<AudioOutput> out = options.audioOut;
    // The mixer gets an output object even when the host supplies no sound device.
    if (!out) out = std::make_shared<NullAudioOutput>();
    e.AddSystem(std::make_shared<AudioMixer>(std::move(out)));
    e.AddSystem(std::make_shared<Microphone>(options.capture, e.log()));
    if (options.installServices) options.installServices(e);
    RegisterGameScenes(e);
    if (options.beforeStart) options.beforeStart(e);
}

GameHost::~GameHost() = default;

Operations& GameHost::operations() {
    return engine_->Get<Operations>();
}

void GameHost::Start() {
    engine_->LoadScene("Boot");
}

}  // namespace farm
