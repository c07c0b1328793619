#include "art/art_cache.h"

#include <cairo.h>

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include "art/art_version.h"

namespace farm {

namespace {

constexpr std::array<char, 8> kMagic = {'F', 'A', 'R', 'M', 'A', 'R', 'T', '\x01'};
constexpr int kMaxSide = 4096;
constexpr size_t kMaxName = 255;

struct Header {
    std::array<char, 8> magic;
    uint64_t key;
    uint64_t payloadSize;
    uint64_t checksum;
};
static_assert(sizeof(Header) == 32);

/// A checksum fast enough for megabytes at start-up: four multiply-rotate lanes over 8-byte
/// words, then the tail. Detects torn and damaged files, not tampering.
uint64_t Checksum(const uint8_t* p, size_t n) {
    constexpr uint64_t kPrime = 0x9E3779B185EBCA87ull;
    uint64_t lanes[4] = {1, 2, 3, 4};
    size_t i = 0;
    auto mix = [](uint64_t h, uint64_t w) {
        h ^= w * kPrime;
        h = (h << 31) | (h >> 33);
        return h * 0xC2B2AE3D27D4EB4Full;
    };
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lanes[k] = mix(lanes[k], w);
        }
    uint64_t h = n;
    for (uint64_t lane : lanes) h = mix(h, lane);
    for (; i < n; ++i) h = mix(h, p[i]);
    return h;
}

class Reader {
  public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    template <class T>
    bool Get(T& out) {
        if (n_ - at_ < sizeof(T)) return false;
        std::memcpy(&out, p_ + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    const uint8_t* Take(size_t n) {
        if (n_ - at_ < n) return nullptr;
        const uint8_t* out = p_ + at_;
        at_ += n;
        return out;
    }
    bool done() const { return at_ == n_; }

  private:
    const uint8_t* p_;
    size_t n_, at_ = 0;
};

template <class T>
void Put(std::vector<uint8_t>& out, const T& v) {
    const auto* b = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), b, b + sizeof(T));
}

}  // namespace

uint64_t HashBytes(const void* bytes, size_t size, uint64_t seed) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) seed = (seed ^ p[i]) * 1099511628211ull;
    return seed;
}

uint64_t ArtCacheKey(const std::string& fontPath) {
    uint64_t h = HashBytes(&kArtSourceHash, sizeof kArtSourceHash);
    int cairo = cairo_version();
    h = HashBytes(&cairo, sizeof cairo, h);
    const SDL_version* ttf = TTF_Linked_Version();
    h = HashBytes(ttf, sizeof *ttf, h);
    h = HashBytes(fontPath.data(), fontPath.size(), h);
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(fontPath, ec);
    if (ec) size = 0;
    int64_t changed = 0;
    auto time = std::filesystem::last_write_time(fontPath, ec);
    if (!ec) changed = time.time_since_epoch().count();
    h = HashBytes(&size, sizeof size, h);
    return HashBytes(&changed, sizeof changed, h);
}

ArtCacheRead ArtCache::Read(std::vector<ArtPicture>& out, std::string& why) const {
    out.clear();
    std::ifstream in(file_, std::ios::binary);
    if (!in) return ArtCacheRead::Missing;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) {
        why = "it is shorter than its header";
        return ArtCacheRead::Damaged;
    }
    if (header.magic != kMagic) {
        why = "it is not an art cache";
        return ArtCacheRead::Damaged;
    }
    if (header.key != key_) return ArtCacheRead::Stale;
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(file_, ec);
    if (ec || size != sizeof header + header.payloadSize) {
        why = "its length does not match its header";
        return ArtCacheRead::Damaged;
    }
    std::vector<uint8_t> payload(header.payloadSize);
    if (!in.read(reinterpret_cast<char*>(payload.data()),
                 static_cast<std::streamsize>(payload.size()))) {
        why = "it cannot be read whole";
        return ArtCacheRead::Damaged;
    }
    if (Checksum(payload.data(), payload.size()) != header.checksum) {
        why = "its checksum does not match";
        return ArtCacheRead::Damaged;
    }
    Reader r(payload.data(), payload.size());
    uint32_t count = 0;
    if (!r.Get(count)) count = UINT32_MAX;
    for (uint32_t i = 0; i < count && count != UINT32_MAX; ++i) {
        uint16_t nameLength = 0;
        float ppu = 0;
        int32_t w = 0, h = 0;
        const uint8_t* name = nullptr;
        const uint8_t* pixels = nullptr;
        bool ok = r.Get(nameLength) && nameLength > 0 && nameLength <= kMaxName &&
                  (name = r.Take(nameLength)) && r.Get(ppu) && ppu > 0 && r.Get(w) && r.Get(h) &&
                  w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide &&
                  (pixels = r.Take(static_cast<size_t>(w) * h * 4));
        SurfacePtr s;
        if (ok) s.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!s) {
            out.clear();
            why = ok ? std::string("no memory for its pictures: ") + SDL_GetError()
                     : "picture " + std::to_string(i) + " is malformed";
            return ArtCacheRead::Damaged;
        }
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                        pixels + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
        out.push_back(
            {std::string(reinterpret_cast<const char*>(name), nameLength), ppu, std::move(s)});
    }
    if (count == UINT32_MAX || !r.done()) {
        out.clear();
        why = "its contents do not match its picture count";
        return ArtCacheRead::Damaged;
    }
    return ArtCacheRead::Hit;
}

std::vector<uint8_t> ArtCache::Encode(const std::vector<ArtPicture>& pictures) const {
    size_t bytes = sizeof(Header) + 4;
    for (const ArtPicture& p : pictures)
        if (p.picture)
            bytes += 14 + p.name.size() + static_cast<size_t>(p.picture->w) * p.picture->h * 4;
    std::vector<uint8_t> out(sizeof(Header));
    out.reserve(bytes);
    uint32_t count = 0;
    Put(out, count);
    for (const ArtPicture& p : pictures) {
        const SDL_Surface* s = p.picture.get();
        if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || p.name.empty() ||
            p.name.size() > kMaxName)
            continue;
        Put(out, static_cast<uint16_t>(p.name.size()));
        out.insert(out.end(), p.name.begin(), p.name.end());
        Put(out, p.pixelsPerUnit);
        Put(out, static_cast<int32_t>(s->w));
        Put(out, static_cast<int32_t>(s->h));
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            out.insert(out.end(), row, row + static_cast<size_t>(s->w) * 4);
        }
        ++count;
    }
    std::memcpy(out.data() + sizeof(Header), &count, sizeof count);
    const uint8_t* payload = out.data() + sizeof(Header);
    size_t payloadSize = out.size() - sizeof(Header);
    Header header{kMagic, key_, payloadSize, Checksum(payload, payloadSize)};
    std::memcpy(out.data(), &header, sizeof header);
    return out;
}

bool ArtCache::Write(const std::vector<ArtPicture>& pictures, std::string& error) const {
    return WriteBytes(Encode(pictures), error);
}

bool ArtCache::WriteBytes(const std::vector<uint8_t>& bytes, std::string& error) const {
    std::filesystem::path temporary = file_;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file_, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        error = "cannot replace " + file_.string();
        return false;
    }
    return true;
}

}  // namespace farm
