#pragma once
// Writes the art cache as a job of the host's workers, so that the first start draws its first
// frame without waiting for the disk. Destroying the writer waits for the write.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "art/art_cache.h"
#include "platform/log.h"
#include "platform/workers.h"

namespace farm {

class ArtCacheWriter {
  public:
    /// Nothing to write.
    ArtCacheWriter() = default;
    /// Starts writing `bytes` (made by cache.Encode) to the cache's file.
    ArtCacheWriter(const ArtCache& cache, std::vector<uint8_t> bytes,
                   std::shared_ptr<Workers> workers);
    ArtCacheWriter(ArtCacheWriter&& other) noexcept = default;
    /// Waits for this writer's own write first.
    ArtCacheWriter& operator=(ArtCacheWriter&& other) noexcept;
    ~ArtCacheWriter();

    /// A write was started and its outcome not yet taken by Finish.
    bool pending() const { return state_ != nullptr; }
    /// The pending write has ended: Finish returns at once.
    bool ended() const { return state_ && state_->ended.load(); }
    /// Waits for the pending write and takes its outcome: false with `error` when it failed.
    /// True when nothing was pending.
    bool Finish(std::string& error);

  private:
    struct State final : Job {
        explicit State(const ArtCache& c) : cache(c) {}
        void Run() override;
        ArtCache cache;
        std::vector<uint8_t> bytes;
        std::atomic<bool> ended{false};
        bool ok = false;
        std::string error;
    };
    void Join();

    std::shared_ptr<Workers> workers_;
    std::unique_ptr<State> state_;
};

/// Waits for the cache write (when one is pending) and logs a warning when it failed.
void FinishArtCache(ArtCacheWriter& writer, Log& log);

}  // namespace farm
