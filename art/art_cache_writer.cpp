/*
 * Hands the encoded cache bytes to a worker as a job whose state sits on the heap, so moving the
 * writer leaves the address given to Submit unchanged.
 */
#include "art/art_cache_writer.h"

namespace farm {

ArtCacheWriter::ArtCacheWriter(const ArtCache& cache, std::vector<uint8_t> bytes,
                               std::shared_ptr<Workers> workers)
    : workers_(std::move(workers)), state_(std::make_unique<State>(cache)) {
    state_->bytes = std::move(bytes);
    workers_->Submit(*state_);
}

void ArtCacheWriter::State::Run() {
    ok = cache.WriteBytes(bytes, error);
    bytes = {};  // the memory goes back as soon as it is written
    // Set last, so that whoever sees it true also finds ok and error final.
    ended = true;
}

ArtCacheWriter& ArtCacheWriter::operator=(ArtCacheWriter&& other) noexcept {
    if (this != &other) {
        // The old state has to outlive its job, so the wait comes before it is replaced.
        Join();
        workers_ = std::move(other.workers_);
        state_ = std::move(other.state_);
    }
    return *this;
}

ArtCacheWriter::~ArtCacheWriter() {
    Join();
}

void ArtCacheWriter::Join() {
    if (state_ && workers_) workers_->Wait(*state_);
}

bool ArtCacheWriter::Finish(std::string& error) {
    if (!state_) return true;
    Join();
    bool ok = state_->ok;
    if (!ok) error = state_->error;
    state_.reset();
    return ok;
}

void FinishArtCache(ArtCacheWriter& writer, Log& log) {
    std::string error;
    if (!writer.Finish(error)) log.Warning("Art: cannot keep the art cache: " + error);
}

}  // namespace farm
