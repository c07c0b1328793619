#pragma once
// Starts the analytics, push messaging and crash-report SDKs once per process and lets the rest
// of the game wait for them. All state is process-wide (the engine's registry): a waiter may ask
// before any ServicesBootstrap exists, and a later one reuses the same start-up.
#include <functional>
#include <memory>

#include "platform/engine.h"
#include "platform/services.h"
#include "services/service_task.h"

namespace farm {

class ServicesBootstrap : public Component {
  public:
    static constexpr const char* kTypeName = "ServicesBootstrap";

    /// The single instance, or nullptr.
    static ServicesBootstrap* I(Engine& engine);
    /// The start-up; nullptr until it has begun.
    static std::shared_ptr<ServiceTask> InitTask(Engine& engine);
    /// True once the start-up has succeeded; never false again.
    static bool IsReady(Engine& engine);
    /// Raised once, when the services become ready.
    static Event<>& OnReady(Engine& engine);

    /// Completes when the services are ready (at once when they are), failing with the start-up's
    /// error when it failed. Begins the start-up when nobody has.
    static std::shared_ptr<ServiceTask> EnsureReady(Engine& engine);
    /// Runs `action` now when ready, otherwise once when OnReady is raised.
    static void WhenReady(Engine& engine, std::function<void()> action);

    void Awake() override;
    void OnDestroy() override;

  private:
    struct State;
    static State& StateOf(Engine& engine);
    static std::shared_ptr<ServiceTask> BeginStartUp(Engine& engine);
    static void FinishStartUp(Engine& engine, DependencyStatus status);
    static void FailStartUp(Engine& engine, std::exception_ptr error);
};

}  // namespace farm
