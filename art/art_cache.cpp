/*
 * Stores finished pictures in one file and loads them back while the key still matches. Encode
 * lays out a fixed header, a picture count and then each picture's name, scale, size, border and
 * pixels; Read takes them in the same order, so the two must change together. The header carries
 * the key, the payload's length and its checksum. Read tells a stale file from a damaged one and
 * hands out pictures only when every check passes. WriteBytes replaces the old file by renaming a
 * finished temporary one.
 */
#include "art/art_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include "art/art_version.h"

namespace farm {

namespace {

// The last byte is the format's version: a file of another version is stale, not damaged.
constexpr std::array<char, 8> kMagic = {'F', 'A', 'R', 'M', 'A', 'R', 'T', '\x02'};
// Bounds what one picture can make Read allocate: 4096 x 4096 pixels of 4 bytes are 64 MiB.
constexpr int kMaxSide = 4096;
// Encode skips longer names and Read refuses them, so both sides must use the same limit.
constexpr size_t kMaxName = 255;

struct Header {
    std::array<char, 8> magic;
    uint64_t code;
    uint64_t drawer;
    uint64_t font;
    uint64_t payloadSize;
    uint64_t checksum;
};
// Eight magic bytes and five 8-byte numbers, with no padding. The struct is copied to and from the
// file as raw memory, so a changed layout needs a new version byte in kMagic.
static_assert(sizeof(Header) == 48);

/// A checksum fast enough for megabytes at start-up: four multiply-rotate lanes over 8-byte
/// words, then the tail. Detects torn and damaged files, not tampering. Fed in pieces of any
/// size, it gives the same sum as over the whole at once.
class Checksum {
  public:
    // Fills a block left over from the last call first, then takes whole blocks straight from the
    // input and holds the rest. Adding 40 bytes and then 30 sums one block and holds 8, then takes
    // 24 to complete the second and holds 6.
    void Add(const uint8_t* p, size_t n) {
        total_ += n;
        while (n > 0 && held_ > 0) {
            block_[held_++] = *p++;
            --n;
            if (held_ == 32) {
                Block(block_);
                held_ = 0;
            }
        }
        for (; n >= 32; p += 32, n -= 32) Block(p);
        // Here either n is 0 or nothing is held and n is below 32, so the rest fits in block_.
        std::memcpy(block_ + held_, p, n);
        held_ += n;
    }
    // Changes no state, so more bytes may be added afterwards. The total length goes in first,
    // then the lanes, then the held bytes one by one.
    uint64_t Sum() const {
        uint64_t h = total_;
        for (uint64_t lane : lanes_) h = Mix(h, lane);
        for (size_t i = 0; i < held_; ++i) h = Mix(h, block_[i]);
        return h;
    }

  private:
    static uint64_t Mix(uint64_t h, uint64_t w) {
        h ^= w * 0x9E3779B185EBCA87ull;
        h = (h << 31) | (h >> 33);
        return h * 0xC2B2AE3D27D4EB4Full;
    }
    void Block(const uint8_t* p) {
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            // Copied rather than cast, as p may not be aligned for a 64-bit read.
            std::memcpy(&w, p + 8 * k, 8);
            lanes_[k] = Mix(lanes_[k], w);
        }
    }
    // Different starting values keep lanes that are fed the same words from holding the same
    // state.
    uint64_t lanes_[4] = {1, 2, 3, 4};
    uint8_t block_[32] = {};
    size_t held_ = 0;
    uint64_t total_ = 0;
};

/// Reads the payload in pieces, summing what it reads and counting what is left.
class PayloadReader {
  public:
    PayloadReader(std::istream& in, uint64_t size) : in_(in), left_(size) {}
    bool Read(void* out, size_t n) {
        // The length is checked before the stream is touched, so a wrong size inside the payload
        // cannot read past its end. Only bytes that arrived are summed and counted.
        if (n > left_ || !in_.read(static_cast<char*>(out), static_cast<std::streamsize>(n)))
            return false;
        sum_.Add(static_cast<const uint8_t*>(out), n);
        left_ -= n;
        return true;
    }
    template <class T>
    bool Get(T& out) {
        return Read(&out, sizeof(T));
    }
    uint64_t left() const { return left_; }
    uint64_t sum() const { return sum_.Sum(); }

  private:
    std::istream& in_;
    uint64_t left_;
    Checksum sum_;
};

// Appends the value's raw bytes, the counterpart of PayloadReader::Get: both use the machine's
// byte order, and T must be a plain type without pointers.
template <class T>
void Put(std::vector<uint8_t>& out, const T& v) {
    const auto* b = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), b, b + sizeof(T));
}

}  // namespace

// FNV-1a over the bytes. An empty range returns the seed, and passing one result as the next seed
// chains several ranges.
uint64_t HashBytes(const void* bytes, size_t size, uint64_t seed) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) seed = (seed ^ p[i]) * 1099511628211ull;
    return seed;
}

uint64_t ArtCodeHash() {
    return HashBytes(&kArtSourceHash, sizeof kArtSourceHash);
}

// Returns 0 for a file that cannot be read; a real sum of 0 becomes 1 to keep the two apart.
uint64_t HashFontFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    // The fast checksum rather than FNV: the font is read at every start (about 10 MB).
    Checksum sum;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and fails the stream, yet gcount still tells how
        // much arrived: 100,000 bytes come as 65,536 and then 34,464.
        sum.Add(reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return 0;
    const uint64_t h = sum.Sum();
    return h != 0 ? h : 1;
}

// The drawer is left 0, which Read takes as "do not compare". An unreadable font does the same for
// the font part.
ArtKey ArtReadKey(const std::filesystem::path& fontPath) {
    return {ArtCodeHash(), 0, HashFontFile(fontPath)};
}

// Only a Hit leaves pictures in out, and only Damaged sets why.
ArtCacheRead ArtCache::Read(std::vector<ArtPicture>& out, std::string& why) const {
    out.clear();
    std::ifstream in(file_, std::ios::binary);
    if (!in) return ArtCacheRead::Missing;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) {
        why = "it is shorter than its header";
        return ArtCacheRead::Damaged;
    }
    // Leaves out the version byte, which is compared below with the key.
    if (!std::equal(kMagic.begin(), kMagic.end() - 1, header.magic.begin())) {
        why = "it is not an art cache";
        return ArtCacheRead::Damaged;
    }
    if (header.magic.back() != kMagic.back() || header.code != key_.code ||
        (key_.drawer != 0 && header.drawer != key_.drawer) ||
        (key_.font != 0 && header.font != key_.font))
        return ArtCacheRead::Stale;
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(file_, ec);
    // Comparing with the real length comes before any picture is allocated: a payload of 1000
    // bytes needs a file of exactly 1048.
    if (ec || size != sizeof header + header.payloadSize) {
        why = "its length does not match its header";
        return ArtCacheRead::Damaged;
    }
    // Pixels go straight from the file into the pictures; the checksum is judged at the end.
    PayloadReader r(in, header.payloadSize);
    // Drops the pictures already read, as a fault may show only after many of them.
    auto damaged = [&](std::string reason) {
        out.clear();
        why = std::move(reason);
        return ArtCacheRead::Damaged;
    };
    uint32_t count = 0;
    if (!r.Get(count)) return damaged("it cannot be read whole");
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t nameLength = 0;
        float ppu = 0;
        int32_t w = 0, h = 0;
        std::array<int32_t, 4> border{};
        std::string name;
        bool ok = r.Get(nameLength) && nameLength > 0 && nameLength <= kMaxName;
        if (ok) {
            name.resize(nameLength);
            // The order matters: each test runs only if those before it passed, so the sides are
            // known to be in range before they are multiplied. The last test requires the pixels
            // to fit in what is left, such as 8192 bytes for 64 x 32, before the surface is
            // created.
            ok = r.Read(name.data(), nameLength) && r.Get(ppu) && ppu > 0 && r.Get(w) && r.Get(h) &&
                 w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && r.Get(border) &&
                 std::all_of(border.begin(), border.end(),
                             [&](int32_t b) { return b >= 0 && b <= std::max(w, h); }) &&
                 static_cast<uint64_t>(w) * h * 4 <= r.left();
        }
        if (!ok) return damaged("picture " + std::to_string(i) + " is malformed");
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!s) return damaged(std::string("no memory for its pictures: ") + SDL_GetError());
        const size_t row = static_cast<size_t>(w) * 4;
        auto* pixels = static_cast<uint8_t*>(s->pixels);
        // The file holds rows without padding, so one read is enough only when the surface has
        // none either.
        if (static_cast<size_t>(s->pitch) == row) {
            ok = r.Read(pixels, row * h);
        } else {
            for (int y = 0; y < h && ok; ++y) ok = r.Read(pixels + y * s->pitch, row);
        }
        if (!ok) return damaged("it cannot be read whole");
        out.push_back({std::move(name), ppu, std::move(s),
                       Sprite::Border{border[0], border[1], border[2], border[3]}});
    }
    if (r.left() != 0) return damaged("its contents do not match its picture count");
    // Judged after the length test above, when the sum covers the entire payload.
    if (r.sum() != header.checksum) return damaged("its checksum does not match");
    return ArtCacheRead::Hit;
}

std::vector<uint8_t> ArtCache::Encode(const std::vector<ArtPicture>& pictures) const {
    // The 4 is the picture count. The 30 per picture are 2 for the name's length, 4 for the scale,
    // 8 for the sides and 16 for the border, so a 64 x 32 picture with a 5-letter name takes 8227.
    // This only reserves memory.
    size_t bytes = sizeof(Header) + 4;
    for (const ArtPicture& p : pictures)
        if (p.picture)
            bytes += 30 + p.name.size() + static_cast<size_t>(p.picture->w) * p.picture->h * 4;
    // The header's place is kept free at the front, since its length and checksum are known only
    // at the end.
    std::vector<uint8_t> out(sizeof(Header));
    out.reserve(bytes);
    uint32_t count = 0;
    Put(out, count);
    for (const ArtPicture& p : pictures) {
        const SDL_Surface* s = p.picture.get();
        // Skipped pictures are not counted, so the stored count matches what follows. Read creates
        // ARGB8888 surfaces, so other formats cannot be stored.
        if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || p.name.empty() ||
            p.name.size() > kMaxName)
            continue;
        Put(out, static_cast<uint16_t>(p.name.size()));
        out.insert(out.end(), p.name.begin(), p.name.end());
        Put(out, p.pixelsPerUnit);
        Put(out, static_cast<int32_t>(s->w));
        Put(out, static_cast<int32_t>(s->h));
        // Read passes the four numbers to Sprite::Border in this same order.
        Put(out,
            std::array<int32_t, 4>{p.border.left, p.border.bottom, p.border.right, p.border.top});
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            out.insert(out.end(), row, row + static_cast<size_t>(s->w) * 4);
        }
        ++count;
    }
    std::memcpy(out.data() + sizeof(Header), &count, sizeof count);
    // Taken only after the last insert, as a growing vector may move its bytes.
    const uint8_t* payload = out.data() + sizeof(Header);
    size_t payloadSize = out.size() - sizeof(Header);
    Checksum sum;
    sum.Add(payload, payloadSize);
    Header header{kMagic, key_.code, key_.drawer, key_.font, payloadSize, sum.Sum()};
    std::memcpy(out.data(), &header, sizeof header);
    return out;
}

bool ArtCache::Write(const std::vector<ArtPicture>& pictures, std::string& error) const {
    return WriteBytes(Encode(pictures), error);
}

// Writes beside the target and renames at the end, so a failed write leaves the previous cache in
// place.
bool ArtCache::WriteBytes(const std::vector<uint8_t>& bytes, std::string& error) const {
    std::filesystem::path temporary = file_;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the test below also catches a late disk error
        // as well as a failed open.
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
        // Reusing ec keeps the clean-up from throwing on a file error; the rename's failure is
        // already decided.
        std::filesystem::remove(temporary, ec);
        error = "cannot replace " + file_.string();
        return false;
    }
    return true;
}

}  // namespace farm
