#pragma once
// The finished sprite pictures kept in one file of the data folder, so that a start after the
// first uploads them instead of drawing and decoding them again. The file carries a key (the art
// code's content hash, the drawing libraries' versions and the emoji font's bytes) and a
// checksum of its contents; a file with another key is stale, one that fails any check is
// damaged, and both are drawn again and replaced. Reading needs no drawing library.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/sdl_handles.h"
#include "platform/render.h"

namespace farm {

/// One finished sprite picture: ARGB8888 with straight alpha.
struct ArtPicture {
    std::string name;
    float pixelsPerUnit = 100;
    SurfacePtr picture;
    Sprite::Border border{};  ///< kept unstretched by sliced images
};

/// What a file of pictures was made from. A part that is 0 in the key a reader asks for is not
/// compared: a host that cannot draw knows no drawing libraries, one without the emoji font no
/// font; such a host takes the pictures as they are.
struct ArtKey {
    uint64_t code = 0;    ///< the art code (ArtCodeHash)
    uint64_t drawer = 0;  ///< the drawing libraries' versions
    uint64_t font = 0;    ///< the emoji font's bytes (HashFontFile)
};

enum class ArtCacheRead { Hit, Missing, Stale, Damaged };

class ArtCache {
  public:
    static constexpr const char* kFileName = "art_cache.bin";

    /// The cache file `file` for art made under `key`.
    ArtCache(std::filesystem::path file, ArtKey key) : file_(std::move(file)), key_(key) {}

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
    ArtKey key_;
};

/// 64-bit FNV-1a of `bytes`, continuing from `seed`: for building cache keys.
uint64_t HashBytes(const void* bytes, size_t size, uint64_t seed = 14695981039346656037ull);
/// The art code this build reads and draws: a hash of its sources.
uint64_t ArtCodeHash();
/// The hash of the file's bytes; 0 when it cannot be read (then nothing is compared with it).
uint64_t HashFontFile(const std::filesystem::path& file);
/// The key a host that does not draw reads pictures under: the code, and the emoji font's bytes
/// where the font is present.
ArtKey ArtReadKey(const std::filesystem::path& fontPath);

}  // namespace farm
