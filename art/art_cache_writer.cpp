#include "art/art_cache_writer.h"

namespace farm {

ArtCacheWriter::ArtCacheWriter(const ArtCache& cache, std::vector<uint8_t> bytes)
    : state_(std::make_unique<State>(cache)) {
    State* state = state_.get();
    state->bytes = std::move(bytes);
    thread_ = std::thread([state] {
        state->ok = state->cache.WriteBytes(state->bytes, state->error);
        state->bytes = {};  // the memory goes back as soon as it is written
        state->ended = true;
    });
}

ArtCacheWriter& ArtCacheWriter::operator=(ArtCacheWriter&& other) noexcept {
    if (this != &other) {
        Join();
        state_ = std::move(other.state_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

ArtCacheWriter::~ArtCacheWriter() {
    Join();
}

void ArtCacheWriter::Join() {
    if (thread_.joinable()) thread_.join();
}

bool ArtCacheWriter::Finish(std::string& error) {
    if (!state_) return true;
    Join();
    bool ok = state_->ok;
    if (!ok) error = state_->error;
    state_.reset();
    return ok;
}

}  // namespace farm
