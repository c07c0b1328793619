#pragma once
// The tutorial's reports to the analytics facade. The tutorial opens its first step on the first
// frame, before the services have started, so reports made while the facade exists but is not
// ready yet are held here (in order) and handed over once it is; they are dropped when the
// start-up fails or there is no facade.
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "tutorial/tutorial_progress_sink.h"

namespace farm {

class LiteAnalytics;

class LiteAnalyticsProgress final : public TutorialProgressSink {
  public:
    /// More reports than a tutorial makes before the services start; later ones are dropped.
    static constexpr size_t kMaxHeld = 64;

    explicit LiteAnalyticsProgress(Engine& engine) : engine_(engine) {}

    void TutorialStarted() override;
    void TutorialCompleted() override;
    void TutorialStageReached(int stage) override;
    void ReachCheckpoint(const std::string& checkpointId, int order,
                         const std::string& group) override;

    /// Hands the held reports over once the facade is ready, or drops them when it never will be.
    /// Cheap when nothing is held (called every frame).
    void Deliver();
    size_t heldCount() const { return held_.size(); }

  private:
    enum class Kind { Started, Completed, Stage, Checkpoint };
    struct Report {
        Kind kind;
        int number = 0;
        std::string id{};
        std::string group{};
    };

    /// The facade when reports can go to it now; nullptr when they are to be held or dropped.
    LiteAnalytics* ReadyFacade();
    /// True while the facade exists and its start-up may still succeed.
    bool MayBecomeReady() const;
    void Send(LiteAnalytics& facade, const Report& report) const;
    void Submit(Report report);

    Engine& engine_;
    std::vector<Report> held_;
    bool warnedFull_ = false;
};

}  // namespace farm
