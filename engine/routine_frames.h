#pragma once
// Coroutine frames of the routines an engine's components start. A speech, a reveal or a typing
// routine starts every few seconds: taking its frame from a free list of fixed blocks keeps the
// steady frame off the heap. The pool belongs to one engine; a frame handed out outlives the
// engine only in the odd test that keeps an unstarted Routine, so the pool then goes with its
// last frame.
#include <cstddef>
#include <cstdint>

#include "platform/log.h"

namespace farm::detail {

class RoutineFramePool;
/// Lets the pool go with the engine, or with its last frame when frames are still out.
struct RoutineFramePoolRelease {
    void operator()(RoutineFramePool* pool) const noexcept;
};

class RoutineFramePool {
  public:
    /// What one block holds, the frame's bookkeeping included. The game's routines need a few
    /// hundred bytes; a bigger frame is made on the heap.
    static constexpr std::size_t kBlockBytes = 1024;

    explicit RoutineFramePool(Log& log) : log_(&log) {}
    RoutineFramePool(const RoutineFramePool&) = delete;
    RoutineFramePool& operator=(const RoutineFramePool&) = delete;
    ~RoutineFramePool();

    /// A frame of `bytes`: from the free list, a new block, or (too big) the heap.
    void* Allocate(std::size_t bytes);
    /// Gives back a frame from Allocate, or from the plain fallback of NewRoutineFrame.
    static void Free(void* frame) noexcept;

    struct Stats {
        uint64_t pooled = 0;      ///< frames handed out from blocks
        uint64_t onHeap = 0;      ///< frames too big for a block
        std::size_t blocks = 0;   ///< blocks made so far (in use and free)
        std::size_t inUse = 0;    ///< blocks handed out now
        std::size_t largest = 0;  ///< biggest frame asked for, in bytes
    };
    const Stats& stats() const { return stats_; }

  private:
    // An engine's pool with frames still out stays until the last comes back.
    friend struct RoutineFramePoolRelease;
    struct FreeBlock {
        FreeBlock* next;
    };
    void Return(void* block) noexcept;

    Log* log_;  // the engine's; null once the engine is gone
    FreeBlock* free_ = nullptr;
    Stats stats_;
    bool warned_ = false;
    bool orphaned_ = false;
};

}  // namespace farm::detail
