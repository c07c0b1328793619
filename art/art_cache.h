#pragma once
// The finished sprite pictures kept in one file of the data folder, so that a start after the
// first uploads them instead of drawing and decoding them again. The file carries a key (the art
// code's content hash and the inputs it reads, such as the emoji font) and a checksum of its
// contents; a file with another key is stale, one that fails any check is damaged, and both
// are drawn again and replaced.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/sdl_handles.h"

namespace farm {

/// One finished sprite picture: ARGB8888 with straight alpha.
struct ArtPicture {
    std::string name;
    float pixelsPerUnit = 100;
    SurfacePtr picture;
};

enum class ArtCacheRead { Hit, Missing, Stale, Damaged };

class ArtCache {
  public:
    static constexpr const char* kFileName = "art_cache.bin";

    /// The cache file `file` for art made under `key`.
    ArtCache(std::filesystem::path file, uint64_t key) : file_(std::move(file)), key_(key) {}

    /// Fills `out` on a hit; on Damaged `why` says what failed. `out` is left empty otherwise.
    ArtCacheRead Read(std::vector<ArtPicture>& out, std::string& why) const;
    /// Replaces the file with `pictures` (written aside, then renamed over it); false with
    /// `error` when it cannot.
    bool Write(const std::vector<ArtPicture>& pictures, std::string& error) const;
    /// The file's bytes for `pictures`, so that another thread can write them (WriteBytes).
    std::vector<uint8_t> Encode(const std::vector<ArtPicture>& pictures) const;
    bool WriteBytes(const std::vector<uint8_t>& bytes, std::string& error) const;

    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    uint64_t key_;
};

/// 64-bit FNV-1a of `bytes`, continuing from `seed`: for building cache keys.
uint64_t HashBytes(const void* bytes, size_t size, uint64_t seed = 14695981039346656037ull);
/// The key of the art this build makes with the emoji font at `fontPath` (its size and time of
/// change stand for its contents).
uint64_t ArtCacheKey(const std::string& fontPath);

}  // namespace farm
