#pragma once
// Where the tutorial reports its progress: the analytics facade in the game, a recorder in tests.
// Looked up through the engine's registry each time, so a missing sink only drops the reports.
#include <memory>
#include <string>

#include "platform/engine.h"

namespace farm {

class TutorialProgressSink {
  public:
    virtual ~TutorialProgressSink() = default;
    virtual void TutorialStarted() = 0;
    virtual void TutorialCompleted() = 0;
    virtual void TutorialStageReached(int stage) = 0;
    virtual void ReachCheckpoint(const std::string& checkpointId, int order,
                                 const std::string& group) = 0;

    /// The registry slot; empty (or expired) means no analytics.
    struct Slot {
        std::weak_ptr<TutorialProgressSink> sink;
    };
    static TutorialProgressSink* Of(Engine& engine) {
        Slot* slot = engine.registry().Find<Slot>();
        return slot ? slot->sink.lock().get() : nullptr;
    }
};

}  // namespace farm
