/*
 * Runs a single start-up per engine and turns its outcome into a ready flag, an event and a
 * completed task, all kept in one State record in the engine's registry. BeginStartUp stores the
 * task and hands the SDK a callback. FinishStartUp then either sets the flag, raises the event and
 * succeeds the task, in that order, or passes the exception to FailStartUp. The component only
 * triggers this from Awake, so destroying it leaves the outcome in place.
 */
#include "services/services_bootstrap.h"

#include <string>

#include "platform/engine.h"
#include "services/crash_reporter.h"

namespace farm {

// initTask stays set after a failure, so later callers get the failed task instead of a second
// attempt.
struct ServicesBootstrap::State {
    Ref<ServicesBootstrap> instance;
    std::shared_ptr<ServiceTask> initTask;
    bool isReady = false;
    Event<> onReady;
};

ServicesBootstrap::State& ServicesBootstrap::StateOf(Engine& engine) {
    return engine.Get<State>();
}

ServicesBootstrap* ServicesBootstrap::I(Engine& engine) {
    // Find may return nullptr, so asking before any State exists gives "no instance" here, and
    // likewise no task or "not ready" in the two queries below.
    const State* state = engine.registry().Find<State>();
    return state ? state->instance.get() : nullptr;
}

std::shared_ptr<ServiceTask> ServicesBootstrap::InitTask(Engine& engine) {
    const State* state = engine.registry().Find<State>();
    return state ? state->initTask : nullptr;
}

bool ServicesBootstrap::IsReady(Engine& engine) {
    const State* state = engine.registry().Find<State>();
    return state && state->isReady;
}

Event<>& ServicesBootstrap::OnReady(Engine& engine) {
    return StateOf(engine).onReady;
}

std::shared_ptr<ServiceTask> ServicesBootstrap::EnsureReady(Engine& engine) {
    State& state = StateOf(engine);
    // While onReady is being raised the flag is already true but initTask is still pending, so a
    // caller at that moment gets a fresh, finished task.
    if (state.isReady) {
        auto done = std::make_shared<ServiceTask>();
        done->Succeed();
        return done;
    }
    if (!state.initTask) return BeginStartUp(engine);
    return state.initTask;
}

// Does not begin the start-up itself, and after a failed one the action stays unrun because
// onReady is not raised.
void ServicesBootstrap::WhenReady(Engine& engine, std::function<void()> action) {
    if (IsReady(engine)) {
        if (action) action();
        return;
    }
    // The handler holds its own subscription and drops it before running the action.
    auto subscription = std::make_shared<Subscription>();
    *subscription = OnReady(engine).Subscribe([subscription, action = std::move(action)] {
        subscription->reset();
        if (action) action();
    });
}

void ServicesBootstrap::Awake() {
    State& state = StateOf(engine());
    if (ServicesBootstrap* other = state.instance.get(); other && other != this) {
        engine().Destroy(&gameObject());
        return;
    }
    state.instance = Ref<ServicesBootstrap>(this);
    engine().DontDestroyOnLoad(gameObject());
    // A waiter may have begun the start-up through EnsureReady before this component woke.
    if (!state.initTask) BeginStartUp(engine());
}

void ServicesBootstrap::OnDestroy() {
    State& state = StateOf(engine());
    // A duplicate destroyed by Awake must not clear the reference to the surviving instance.
    if (state.instance == this) state.instance.reset();
}

std::shared_ptr<ServiceTask> ServicesBootstrap::BeginStartUp(Engine& engine) {
    State& state = StateOf(engine);
    // Stored before anything can finish, because FinishStartUp and FailStartUp look the task up in
    // State.
    state.initTask = std::make_shared<ServiceTask>();
    std::shared_ptr<ServiceTask> task = state.initTask;
    const ServiceSdks* sdks = engine.registry().Find<ServiceSdks>();
    if (!sdks || !sdks->services) {
        FailStartUp(engine, std::make_exception_ptr(
                                ServicesError("no services SDK is installed in this build")));
        return task;
    }
    // The callback keeps a plain pointer, so the engine must outlive the dependency check.
    Engine* host = &engine;
    try {
        sdks->services->CheckAndFixDependencies(
            [host](DependencyStatus status) { FinishStartUp(*host, status); });
    } catch (...) {
        FailStartUp(engine, std::current_exception());
    }
    return task;
}

void ServicesBootstrap::FinishStartUp(Engine& engine, DependencyStatus status) {
    State& state = StateOf(engine);
    Log& log = engine.log();
    const ServiceSdks& sdks = engine.Get<ServiceSdks>();
    try {
        if (status != DependencyStatus::Available)
            throw ServicesError("Could not resolve all service SDK dependencies: " +
                                std::string(DependencyStatusName(status)));

        // Missing platform services cost a warning only; the start-up still succeeds.
        bool platformServices = false;
        try {
            platformServices =
                sdks.platformServices && sdks.platformServices->ServicesAvailability() == 0;
        } catch (...) {
            platformServices = false;  // a failing check counts as missing services
        }
        if (!platformServices)
            log.Warning(
                "[ServicesBootstrap] Google Play services недоступны: push-сообщения и аналитика "
                "могут не работать.");

        if (sdks.crash) sdks.crash->SetCrashlyticsCollectionEnabled(true);

        std::optional<AppOptions> options = sdks.services->DefaultAppOptions();
        if (options)
            log.Info("[ServicesBootstrap] App: project_id=" + options->projectId +
                     ", sender_id=" + options->senderId + ", app_id=" + options->appId);
        else
            log.Warning(
                "[ServicesBootstrap] The default app options are missing (the services "
                "configuration file).");
    } catch (...) {
        FailStartUp(engine, std::current_exception());
        return;
    }

    // Set before the event, so handlers that call IsReady or WhenReady already see the services as
    // ready.
    state.isReady = true;
    log.Info("[ServicesBootstrap] Services ready.");
    try {
        state.onReady.Raise();
    } catch (const std::exception& e) {
        log.Warning(std::string("[ServicesBootstrap] OnReady handler failed: ") + e.what());
    } catch (...) {
        log.Warning("[ServicesBootstrap] OnReady handler failed: unknown error");
    }
    // Reached even when a handler threw, so waiters on the task still complete.
    if (state.initTask) state.initTask->Succeed();
}

// The task fails last, so its continuations run after the error has been logged.
void ServicesBootstrap::FailStartUp(Engine& engine, std::exception_ptr error) {
    std::string message = ExceptionMessage(error);
    engine.log().Error("[ServicesBootstrap] Services start-up failed: " + message);
    // The reporter drops both while the services are not ready; the calls keep the path honest.
    if (CrashReporter* crash = CrashReporter::I(engine)) {
        crash->Breadcrumb("ServicesBootstrap start-up failed: " + message);
        crash->NonFatal(error);
    }
    if (std::shared_ptr<ServiceTask> task = StateOf(engine).initTask) task->Fail(error);
}

}  // namespace farm
