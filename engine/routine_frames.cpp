/*
 * Supplies memory for coroutine frames from a free list of equal blocks, with the heap for frames
 * that are too big or have no engine behind them. The header in front of a frame names its source,
 * so freeing needs nothing but the frame's address. The count of blocks in use decides when a
 * released pool is deleted: at once if it is zero, otherwise when the last block returns.
 */
#include "engine/routine_frames.h"

#include "platform/engine.h"

#include <new>
#include <string>

namespace farm::detail {
namespace {

// In front of every frame: the pool its block came from, null for a heap frame. Sixteen bytes
// keep the frame at the alignment operator new gives.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) FrameHeader {
    RoutineFramePool* pool;
};
constexpr std::size_t kHeader = sizeof(FrameHeader);

void* OnHeap(std::size_t bytes) {
    void* base = ::operator new(kHeader + bytes);
    static_cast<FrameHeader*>(base)->pool = nullptr;
    return static_cast<char*>(base) + kHeader;
}

FrameHeader* HeaderOf(void* frame) {
    return reinterpret_cast<FrameHeader*>(static_cast<char*>(frame) - kHeader);
}

}  // namespace

RoutineFramePool::~RoutineFramePool() {
    // Reaches only the blocks on the free list, so the pool must not be deleted while frames are
    // out.
    while (free_) {
        FreeBlock* next = free_->next;
        ::operator delete(free_);
        free_ = next;
    }
}

void* RoutineFramePool::Allocate(std::size_t bytes) {
    if (bytes > stats_.largest) stats_.largest = bytes;
    // The header shares the block: at sixteen bytes it leaves 1008 of the 1024 for the frame.
    if (bytes > kBlockBytes - kHeader) {
        ++stats_.onHeap;
        if (!warned_ && log_) {
            warned_ = true;
            log_->Warning("Routine frame of " + std::to_string(bytes) +
                          " bytes does not fit a pooled block of " + std::to_string(kBlockBytes) +
                          " bytes; such frames are made on the heap.");
        }
        return OnHeap(bytes);
    }
    void* block;
    if (free_) {
        block = free_;
        free_ = free_->next;
    } else {
        block = ::operator new(kBlockBytes);
        ++stats_.blocks;
    }
    ++stats_.pooled;
    ++stats_.inUse;
    static_cast<FrameHeader*>(block)->pool = this;
    return static_cast<char*>(block) + kHeader;
}

void RoutineFramePool::Free(void* frame) noexcept {
    if (!frame) return;
    FrameHeader* header = HeaderOf(frame);
    if (RoutineFramePool* pool = header->pool)
        pool->Return(header);
    else
        ::operator delete(header);
}

void RoutineFramePool::Return(void* block) noexcept {
    // The link overwrites the header, which is why Allocate sets the pool again on each reuse.
    auto* node = static_cast<FreeBlock*>(block);
    node->next = free_;
    free_ = node;
    --stats_.inUse;
    // Has to stay the last statement, since no member may be touched afterwards.
    if (orphaned_ && stats_.inUse == 0) delete this;
}

void RoutineFramePoolRelease::operator()(RoutineFramePool* pool) const noexcept {
    if (!pool) return;
    if (pool->stats_.inUse == 0) {
        delete pool;
        return;
    }
    pool->orphaned_ = true;
    pool->log_ = nullptr;
}

void* NewRoutineFrame(std::size_t bytes, const Component* owner) {
    if (owner)
        if (Engine* host = HostOf(*owner)) return host->routineFrames().Allocate(bytes);
    return OnHeap(bytes);
}

void DeleteRoutineFrame(void* frame) noexcept {
    RoutineFramePool::Free(frame);
}

}  // namespace farm::detail
