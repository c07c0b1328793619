/*
 * Hosts the desktop SDKs and gives them a callback queue counted in frames and two JSON line
 * files. InstallLocalServices creates the host, adds it to the engine and fills the SDK table with
 * objects, several of which refer back to it. BeginFrame pumps the files, reports their problems,
 * delivers push messages and then runs the callbacks that are due. At the end Quit starts the
 * flushing and ReleaseDevices waits for it, so they belong in that order.
 */
#include "backends/local/local_services.h"

#include "backends/local/json_lines_file.h"
#include "backends/local/local_ads.h"
#include "backends/local/local_analytics.h"
#include "backends/local/local_consent.h"
#include "backends/local/local_crash_reports.h"
#include "backends/local/local_messaging.h"
#include "platform/engine.h"

namespace farm {

namespace {

/// The desktop build's dependency check: always there, unless told to fail.
class LocalServicesSdk final : public ServicesSdk {
  public:
    explicit LocalServicesSdk(LocalServices& host) : host_(host) {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        // Naming the host lets the callback capture it and not this object, which may be gone when
        // the callback runs.
        LocalServices& host = host_;
        // The delay is fixed at the call, but failStartUp is looked up when the callback runs. A
        // startUpFrames of 0 still waits one frame.
        host.Post(
            [&host, done = std::move(done)] {
                done(host.options().failStartUp ? DependencyStatus::UnavailableOther
                                                : DependencyStatus::Available);
            },
            std::max(1, host.options().startUpFrames));
    }
    std::optional<AppOptions> DefaultAppOptions() override {
        return AppOptions{"farm-desktop", "000000000000", "1:000000000000:desktop:local"};
    }

  private:
    LocalServices& host_;
};

/// The local SDKs stand in for the phone's platform services: they are always there.
class LocalPlatformServices final : public PlatformServicesCheck {
  public:
    int ServicesAvailability() override { return 0; }
};

}  // namespace

std::filesystem::path AnalyticsFilePath(const std::filesystem::path& dataDir) {
    return dataDir / "analytics" / "events.jsonl";
}

std::filesystem::path CrashReportsFilePath(const std::filesystem::path& dataDir) {
    return dataDir / "crash" / "reports.jsonl";
}

LocalServices::LocalServices(Engine& engine, LocalServicesOptions options)
    : engine_(engine),
      options_(options),
      analyticsFile_(std::make_unique<JsonLinesFile>(AnalyticsFilePath(engine.dataDir()),
                                                     JsonLinesFile::kDefaultMaxBytes,
                                                     engine.sharedWorkers())),
      crashFile_(std::make_unique<JsonLinesFile>(CrashReportsFilePath(engine.dataDir()),
                                                 JsonLinesFile::kDefaultMaxBytes,
                                                 engine.sharedWorkers())) {
    // Room for 16 callbacks lets ordinary frames post without an allocation; more than that still
    // fit by growing.
    posted_.reserve(16);
    due_.reserve(16);
}

LocalServices::~LocalServices() = default;

void LocalServices::Post(std::function<void()> fn, int frames) {
    // At least one frame ahead: at frame 100, a delay of 0 or 1 gives 101 and a delay of 3 gives
    // 103. The SDKs rely on this to answer after their own call has returned.
    posted_.push_back({engine_.time().frameCount + std::max(1, frames), std::move(fn)});
}

void LocalServices::BeginFrame(Engine& engine) {
    analyticsFile_->Pump();
    crashFile_->Pump();
    TellProblems();
    if (messaging_) messaging_->Deliver(engine.log());
    // Stands after the pumping and delivery, which must happen even when no callback waits.
    if (posted_.empty()) return;
    const int64_t now = engine.time().frameCount;
    // Callbacks may post more; those wait for their own frame.
    due_.clear();
    // The index moves on only past entries that stay, because erasing shifts the next one into
    // place. At frame 5, entries due at 5, 9 and 5 leave the 9 waiting and run the others in
    // posting order.
    for (size_t i = 0; i < posted_.size();) {
        if (posted_[i].frame <= now) {
            due_.push_back(std::move(posted_[i]));
            posted_.erase(posted_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Runs from the separate list, since a callback that posts may reallocate posted_ during the
    // walk.
    for (Posted& p : due_) p.fn();
    due_.clear();
}

void LocalServices::Quit(Engine&) {
    // Both flushes are started before either is waited for, so the two files need not be written
    // one after the other.
    analyticsFile_->BeginFlush();
    crashFile_->BeginFlush();
}

void LocalServices::ReleaseDevices(Engine&) {
    analyticsFile_->WaitFlushed();
    crashFile_->WaitFlushed();
    // Asked once more after the waits, so a problem from the last writes still reaches the log.
    TellProblems();
}

bool LocalServices::FlushFiles() {
    analyticsFile_->BeginFlush();
    crashFile_->BeginFlush();
    // Both results are taken before they are combined; waiting inside the && would skip the crash
    // file when analytics fails.
    bool analytics = analyticsFile_->WaitFlushed();
    bool crash = crashFile_->WaitFlushed();
    return analytics && crash;
}

void LocalServices::TellProblems() {
    for (JsonLinesFile* file : {analyticsFile_.get(), crashFile_.get()}) {
        std::string problem = file->TakeProblem();
        if (!problem.empty()) engine_.log().Warning("[LocalServices] " + problem);
    }
}

LocalServices& InstallLocalServices(Engine& engine, LocalServicesOptions options) {
    auto host = std::make_shared<LocalServices>(engine, options);
    // The SDK objects keep plain references to the host, so the engine must hold it once this
    // function's own pointer is gone.
    LocalServices& ref = engine.AddSystem(host);
    ServiceSdks& sdks = engine.Get<ServiceSdks>();
    sdks.services = std::make_shared<LocalServicesSdk>(ref);
    sdks.platformServices = std::make_shared<LocalPlatformServices>();
    sdks.analytics = std::make_shared<LocalAnalytics>(ref.analyticsFile());
    sdks.crash = std::make_shared<LocalCrashReports>(ref.crashFile(), engine.sharedWorkers());
    sdks.ads = std::make_shared<LocalAds>(ref);
    // The host and the SDK table share one messaging object. Without the option messaging_ stays
    // empty and BeginFrame skips delivery.
    if (options.pushMessages) {
        ref.messaging_ = std::make_shared<LocalMessaging>(ref, engine.dataDir());
        sdks.messaging = ref.messaging_;
    }
    sdks.permissions = std::make_shared<LocalPermissions>();
    sdks.consent = std::make_shared<LocalConsent>(ref, engine.dataDir());
    return ref;
}

}  // namespace farm
