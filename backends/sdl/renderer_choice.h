#pragma once
// Which of SDL's renderers a real window draws with. A GPU renderer on a GL driver that
// rasterises in software (Mesa's llvmpipe in a VM, a remote desktop, a CI machine) redraws and
// uploads the whole picture every frame; SDL's software renderer drawing straight into the
// window's surface copies only what changed.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace farm {

enum class RendererChoice { Auto, Software, Gpu };

/// "auto", "software" or "gpu" (any case); nullopt for anything else.
std::optional<RendererChoice> ParseRendererChoice(std::string_view text);

/// The GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(std::string_view glRenderer);

/// GL_RENDERER of a context on a hidden probe window; empty when no GL context can be made.
/// The video subsystem must be running.
std::string ProbeGlRenderer();

/// The X display ($DISPLAY) offers no direct rendering: its OpenGL can only rasterise in
/// software. False where that cannot be told (no X display). Asks over a connection of its own.
bool DisplayLacksDirectRendering();

/// The same, asked by a child process (Start before the video subsystem starts: the child must
/// not share this process's display connection) while this one goes on; Finish waits for the
/// answer. Where no child can be started, Finish asks here.
class GlProbe {
  public:
    GlProbe() = default;
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;
    ~GlProbe() { Stop(); }
    void Start();
    std::string Finish();

  private:
    void Stop();
    int child_ = -1;
    int pipe_ = -1;
};

struct RendererDecision {
    bool software = false;
    std::string why;  ///< for the log line
};

/// Neither the command line nor FARM_RENDERER settles it: DecideRenderer will ask its probe.
bool ChoosesByDriver(std::optional<RendererChoice> asked, const char* fromEnvironment);

/// `asked` (the command line) wins over `fromEnvironment` (FARM_RENDERER's value, null when
/// unset); auto asks `probe` for the GL driver's name. `warning` is set for an environment value
/// that means nothing.
RendererDecision DecideRenderer(std::optional<RendererChoice> asked, const char* fromEnvironment,
                                const std::function<std::string()>& probe, std::string& warning);

}  // namespace farm
