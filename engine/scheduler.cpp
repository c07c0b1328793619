// Timed routines and delayed calls, resumed after every Update of the frame. A wait always lasts
// at least until the next frame.
#include "engine/scheduled.h"

namespace farm::detail {

double EngineState::Now(TimeBase base) const {
    switch (base) {
        case TimeBase::Game:
            return time_.time;
        case TimeBase::Unscaled:
            return time_.unscaledTime;
        case TimeBase::Real:
            return time_.realtimeSinceStartup;
    }
    return time_.time;
}

// Runs a routine up to its next wait and records what it waits for.
void EngineState::Step(Scheduled& s) {
    // A routine may start another while it runs, and Schedule steps that one at once, inside this
    // resume; the outer id is put back afterwards.
    RoutineId outer = runningRoutine_;
    runningRoutine_ = s.id;
    // Compact does nothing while this is above zero, so a routine that cancels itself does not
    // have its frame destroyed while it is still running.
    ++resumeDepth_;
    s.handle.resume();
    --resumeDepth_;
    runningRoutine_ = outer;
    auto& promise = s.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            log_.Error(std::string("Routine of ") + s.owner->typeName_ + " failed: " + e.what());
        } catch (...) {
            log_.Error(std::string("Routine of ") + s.owner->typeName_ + " failed.");
        }
        promise.error = nullptr;
        s.dead = true;
        return;
    }
    if (s.handle.done()) {
        s.dead = true;
        return;
    }
    s.kind = promise.kind;
    // RunScheduled passes over the entry until the frame count exceeds this, so a wait of 0
    // seconds is not resumed in the same frame.
    s.armedFrame = time_.frameCount;
    switch (promise.kind) {
        case Routine::WaitKind::GameSeconds:
            s.base = TimeBase::Game;
            s.wakeAt = time_.time + promise.seconds;
            break;
        case Routine::WaitKind::RealSeconds:
            s.base = TimeBase::Real;
            s.wakeAt = time_.realtimeSinceStartup + promise.seconds;
            break;
        default:
            break;
    }
}

void EngineState::Compact() {
    // Entries are only marked dead while a routine runs or RunScheduled walks the list by index;
    // removing them then would shift the entries or free one in use. A later call clears them.
    if (resumeDepth_ > 0 || iterating_) return;
    for (auto& s : scheduled_)
        if (s->dead && s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    // Finished entries are kept for the next routines: a speech every few seconds per animal
    // would otherwise allocate one each.
    constexpr size_t kSpares = 64;
    size_t kept = 0;
    for (size_t i = 0; i < scheduled_.size(); ++i) {
        if (scheduled_[i]->dead) {
            // The reset lets go of whatever a delayed call had captured and clears the old id and
            // owner. With the spares full, the entry is deleted instead, when another moves over
            // it or by the resize.
            if (spareScheduled_.size() < kSpares) {
                *scheduled_[i] = Scheduled{};
                spareScheduled_.push_back(std::move(scheduled_[i]));
            }
            continue;
        }
        // Live entries close the gaps in their order: with the second of three dead, the third
        // moves to index 1 and two remain.
        if (kept != i) scheduled_[kept] = std::move(scheduled_[i]);
        ++kept;
    }
    scheduled_.resize(kept);
}

std::unique_ptr<EngineState::Scheduled> EngineState::NewScheduled() {
    if (spareScheduled_.empty()) return std::make_unique<Scheduled>();
    std::unique_ptr<Scheduled> entry = std::move(spareScheduled_.back());
    spareScheduled_.pop_back();
    return entry;
}

// Runs the routine at once up to its first wait. The result is 0 for an empty routine and for one
// that ended or was stopped during that step.
RoutineId EngineState::Schedule(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return 0;
    auto entry = NewScheduled();
    Scheduled& s = *entry;  // stable: entries are held by pointer
    s.id = nextRoutineId_++;
    s.owner = &owner;
    s.handle = handle;
    // Listed before its first step, so that Cancel and StopRoutinesOf can find it while it runs.
    scheduled_.push_back(std::move(entry));
    // The id and the dead flag are read before Compact, which may reset or delete the entry.
    RoutineId id = s.id;
    Step(s);
    bool alive = !s.dead;
    Compact();
    return alive ? id : 0;
}

// Unlike Schedule, runs nothing now: even with a delay of 0 the call waits for a later frame.
RoutineId EngineState::ScheduleCall(Component& owner, std::function<void()> fn, float seconds,
                                    TimeBase base) {
    auto entry = NewScheduled();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->call = std::move(fn);
    entry->base = base;
    entry->wakeAt = Now(base) + seconds;
    entry->armedFrame = time_.frameCount;
    RoutineId id = entry->id;
    scheduled_.push_back(std::move(entry));
    return id;
}

// Does nothing for 0, which Schedule returns when no routine is left waiting, or for an id no
// longer listed.
void EngineState::Cancel(RoutineId id) {
    if (id == 0) return;
    for (auto& s : scheduled_)
        if (s->id == id) s->dead = true;
    Compact();
}

bool EngineState::IsScheduled(RoutineId id) const {
    for (const auto& s : scheduled_)
        if (s->id == id) return !s->dead;
    return false;
}

// An entry with a handle is a routine; delayed calls are stopped only when `includeInvokes` is
// set.
void EngineState::StopRoutinesOf(const Component& c, bool includeInvokes) {
    for (auto& s : scheduled_)
        if (s->owner == &c && (s->handle || includeInvokes)) s->dead = true;
    Compact();
}

void EngineState::RunScheduled() {
    iterating_ = true;
    size_t count = scheduled_.size();  // what starts now waits for the next frame
    for (size_t i = 0; i < count; ++i) {
        // Refers to the entry and not to its place in the vector, so it stays valid when a routine
        // or call started below makes the vector grow.
        Scheduled& s = *scheduled_[i];
        if (s.dead || time_.frameCount <= s.armedFrame) continue;
        if (s.owner->destroyed_) {
            s.dead = true;
            continue;
        }
        if (!s.handle) {
            if (Now(s.base) < s.wakeAt) continue;
            // Marked before the call runs, so IsScheduled already answers false inside it.
            s.dead = true;
            auto call = std::move(s.call);
            call();
            continue;
        }
        bool ready = false;
        switch (s.kind) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::Frame:
                ready = true;
                break;
            case Routine::WaitKind::GameSeconds:
            case Routine::WaitKind::RealSeconds:
                ready = Now(s.base) >= s.wakeAt;
                break;
            case Routine::WaitKind::Until:
                ready = s.handle.promise().condition && s.handle.promise().condition();
                break;
        }
        // The condition may have stopped this very routine.
        if (ready && !s.dead) Step(s);
    }
    // Has to be cleared first, or Compact would return without removing anything.
    iterating_ = false;
    Compact();
}

}  // namespace farm::detail
