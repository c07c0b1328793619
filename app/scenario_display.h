#pragma once
// Drawing for a scripted run (--offscreen): joins every run of the session before its start scene
// loads and draws the current frame when a screenshot step asks. Headless runs have none.
#include <filesystem>
#include <string>

namespace farm {

class Engine;

class ScenarioDisplay {
  public:
    virtual ~ScenarioDisplay() = default;
    /// From the host's beforeStart of each run: sprites, screen size, renderer state.
    virtual void Attach(Engine& engine) = 0;
    /// Before that run's engine goes away.
    virtual void Detach() = 0;
    /// Draws the scene as it is now and saves it as a PNG; false with `error`.
    virtual bool Screenshot(Engine& engine, const std::filesystem::path& file,
                            std::string& error) = 0;
};

}  // namespace farm
