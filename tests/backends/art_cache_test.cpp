/*
 * Checks that drawn art survives a trip through a cache file and that a file which no longer fits
 * is refused. Pictures are written under a three-part key, and a read answers hit, stale, damaged
 * or missing, handing out pictures only on a hit. The later tests go up a level: a writer that
 * works on its own thread, the key made from a font file, and BuildArt run several times over one
 * data folder. There a bad cache must lead to the art being drawn again and the file replaced.
 */
#include "art/art_cache.h"
#include "art/art_cache_writer.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/build_art.h"
#include "art/emoji_font.h"
#include "backend_fixture.h"
#include "engine/make_workers.h"

namespace farm::test {
namespace {

namespace fs = std::filesystem;

/// A small ARGB8888 picture whose pixels depend on `seed`.
SurfacePtr Picture4x3(uint32_t seed) {
    // Unsigned arithmetic wraps, so the product below is well defined for any seed. The pixel's
    // index is added to it: the pixel at x 2, y 1 gets 6 on top, so swapped pixels or rows would
    // show.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_ARGB8888));
    // Rows are reached through the pitch, which SDL may make larger than the width times four.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                seed * 2654435761u + static_cast<uint32_t>(y * 4 + x);
    return s;
}

// Copies the visible pixels only, row by row, so that padding at the end of a row never takes part
// in a comparison. The surface must have 32-bit pixels.
std::vector<uint32_t> PixelsOf(const SDL_Surface* s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch)[x]);
    return out;
}

// Each call builds equal pictures afresh, so a test can compare what it read with a new call. One
// picture keeps the default border and the other sets all four sides.
std::vector<ArtPicture> TwoPictures() {
    std::vector<ArtPicture> p;
    p.push_back({"one", 80, Picture4x3(1)});
    p.push_back({"two", 128, Picture4x3(2), Sprite::Border{1, 2, 3, 1}});
    return p;
}

// Each test starts with a good cache already on disk, written under kKey, and then reads, replaces
// or damages it.
class ArtCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(cache_.Write(TwoPictures(), error)) << error;
    }
    // The order of these members matters: file_ is built from folder_, and cache_ from file_ and
    // the key, and members are initialised in the order they are declared.
    TempDir folder_;
    fs::path file_ = folder_.path() / ArtCache::kFileName;
    // No part is zero, because a zero in a reader's key means that the part is not compared.
    static constexpr ArtKey kKey{42, 5, 9};
    ArtCache cache_{file_, kKey};
};

TEST_F(ArtCacheTest, ReadsBackWhatItWrote) {
    std::vector<ArtPicture> out;
    std::string why;
    ASSERT_EQ(cache_.Read(out, why), ArtCacheRead::Hit) << why;
    ASSERT_EQ(out.size(), 2u);
    std::vector<ArtPicture> in = TwoPictures();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(out[i].name, in[i].name);
        EXPECT_EQ(out[i].pixelsPerUnit, in[i].pixelsPerUnit);
        ASSERT_NE(out[i].picture, nullptr);
        EXPECT_EQ(out[i].picture->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_EQ(PixelsOf(out[i].picture.get()), PixelsOf(in[i].picture.get()));
        EXPECT_EQ(out[i].border.left, in[i].border.left);
        EXPECT_EQ(out[i].border.bottom, in[i].border.bottom);
        EXPECT_EQ(out[i].border.right, in[i].border.right);
        EXPECT_EQ(out[i].border.top, in[i].border.top);
    }
    // Nothing may be left behind under the cache's name with ".new" added once the write has
    // succeeded.
    EXPECT_FALSE(fs::exists(file_.string() + ".new"));
}

// The three parts of the key are the art code, the drawing libraries and the font. A reader that
// gives 0 for one of the last two accepts whatever the file holds there, so 42, 0, 9 hits a file
// made with 42, 5, 9. The art code is compared in each case: 43, 0, 0 is stale.
TEST_F(ArtCacheTest, AnotherKeyIsStaleAPartTheReaderDoesNotKnowIsNotComparedAndNoFileIsMissing) {
    struct Case {
        const char* name;
        ArtKey key;
        ArtCacheRead expected;
    } cases[] = {
        {"the same key", kKey, ArtCacheRead::Hit},
        {"other art code", {43, 5, 9}, ArtCacheRead::Stale},
        {"other drawing libraries", {42, 6, 9}, ArtCacheRead::Stale},
        {"another emoji font", {42, 5, 10}, ArtCacheRead::Stale},
        {"a reader that cannot draw", {42, 0, 9}, ArtCacheRead::Hit},
        {"a reader without the font", {42, 5, 0}, ArtCacheRead::Hit},
        {"a reader with neither", {42, 0, 0}, ArtCacheRead::Hit},
        {"neither, other art code", {43, 0, 0}, ArtCacheRead::Stale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ArtPicture> out;
        std::string why;
        EXPECT_EQ(ArtCache(file_, c.key).Read(out, why), c.expected) << why;
        EXPECT_EQ(out.size(), c.expected == ArtCacheRead::Hit ? 2u : 0u);
    }
    // A file of the format before this one is stale too, not damaged: it is replaced quietly.
    std::string old = ReadText(file_);
    // Only this byte changes, so it alone must make the file stale, without the altered contents
    // being taken for damage.
    old[7] = '\x01';
    WriteText(file_, old);
    std::vector<ArtPicture> out;
    std::string why;
    EXPECT_EQ(cache_.Read(out, why), ArtCacheRead::Stale);
    EXPECT_EQ(ArtCache(folder_.path() / "absent.bin", kKey).Read(out, why), ArtCacheRead::Missing);
    EXPECT_TRUE(out.empty());
}

TEST_F(ArtCacheTest, DamagedFilesAreReportedNotRead) {
    const std::string good = ReadText(file_);
    // The cuts and the changed byte below count on a file clearly longer than 20 bytes.
    ASSERT_GT(good.size(), 64u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good, magic = good;
    // Flipping one bit leaves the length as it was, so a check of the size alone would miss it.
    flipped[good.size() - 5] ^= 0x40;  // a pixel of the last picture
    magic[0] = 'X';
    const Case cases[] = {
        {"empty", ""},
        {"shorter than its header", good.substr(0, 20)},
        {"cut in the pixels", good.substr(0, good.size() - 7)},
        {"one byte more", good + "x"},
        {"a flipped pixel bit", flipped},
        {"another magic", magic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole file is written anew for each case, so damage does not add up from one to the
        // next.
        WriteText(file_, c.bytes);
        std::vector<ArtPicture> out;
        std::string why;
        EXPECT_EQ(cache_.Read(out, why), ArtCacheRead::Damaged);
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(out.empty());
    }
}

// Write does not create missing folders: it returns false and puts the reason in the string.
TEST_F(ArtCacheTest, WritingIntoAMissingFolderFailsWithAReason) {
    ArtCache nowhere(folder_.path() / "no" / "such" / ArtCache::kFileName, kKey);
    std::string error;
    EXPECT_FALSE(nowhere.Write(TwoPictures(), error));
    EXPECT_NE(error.find("cannot"), std::string::npos);
}

// A writer made without a cache has nothing to wait for, so Finish succeeds at once. One given a
// cache and encoded bytes reports how the write went through Finish, not through its constructor.
TEST_F(ArtCacheTest, TheWriterWritesOnItsOwnThreadAndReportsAFailure) {
    ArtCacheWriter idle;
    std::string error;
    EXPECT_FALSE(idle.pending());
    EXPECT_TRUE(idle.Finish(error));

    ArtCache other(folder_.path() / "other.bin", ArtKey{7});
    // The pictures are encoded on this thread and the writer gets the result, so the pictures
    // themselves can go at the end of this statement.
    ArtCacheWriter writer(other, other.Encode(TwoPictures()), DefaultWorkers());
    // This has to hold even if the thread is already done: the writer counts as pending until
    // Finish is called, or the check would depend on timing.
    EXPECT_TRUE(writer.pending());
    ASSERT_TRUE(writer.Finish(error)) << error;
    EXPECT_FALSE(writer.pending());
    std::vector<ArtPicture> out;
    EXPECT_EQ(other.Read(out, error), ArtCacheRead::Hit);
    EXPECT_EQ(out.size(), 2u);

    ArtCache nowhere(folder_.path() / "no" / ArtCache::kFileName, ArtKey{7});
    ArtCacheWriter failing(nowhere, nowhere.Encode(TwoPictures()), DefaultWorkers());
    EXPECT_FALSE(failing.Finish(error));
    EXPECT_NE(error.find("cannot"), std::string::npos);
}

TEST(ArtCacheKeyTest, FollowsTheFontsBytesNotItsPathOrTime) {
    TempDir folder;
    fs::path font = folder.path() / "font.ttf", copy = folder.path() / "copy.ttf";
    WriteText(font, "abc");
    const ArtKey a = ArtCacheKey(font.string());
    EXPECT_NE(a.code, 0u);
    EXPECT_NE(a.drawer, 0u);
    EXPECT_NE(a.font, 0u);
    // Moves the file's time by an hour without changing a byte, which must not make existing art
    // stale.
    fs::last_write_time(font, fs::last_write_time(font) + std::chrono::hours(1));  // a touch
    EXPECT_EQ(ArtCacheKey(font.string()).font, a.font);
    fs::copy_file(font, copy);
    EXPECT_EQ(ArtCacheKey(copy.string()).font, a.font);
    WriteText(font, "abd");  // the same size, other bytes
    EXPECT_NE(ArtCacheKey(font.string()).font, a.font);
    EXPECT_EQ(ArtCacheKey(font.string()).code, a.code);
    // No font: nothing to compare a file's font with.
    EXPECT_EQ(ArtCacheKey((folder.path() / "absent.ttf").string()).font, 0u);
    // ArtReadKey is the key of a host that only reads. It hashes the font just as ArtCacheKey
    // does, but leaves the drawer at 0 so that this part is not compared.
    EXPECT_EQ(ArtReadKey(folder.path() / "absent.ttf").font, 0u);
    EXPECT_EQ(ArtReadKey(copy).font, a.font);
    EXPECT_EQ(ArtReadKey(copy).drawer, 0u);
}

/// The art built through a cache in the test's data folder.
class ArtCacheBuildTest : public BackendTest {
  protected:
    /// Builds the art into a fresh library and texture store; the pixels of `name`.
    std::vector<uint32_t> Build(const char* name) {
        // Library and textures are emptied first, so a sprite found afterwards can only come from
        // this build.
        library_ = SpriteLibrary();
        textures_.Clear();
        // The writer that BuildArt returns is dropped here. The tests look at the file straight
        // after, so they rely on the write being over once that temporary is gone.
        BuildArt(sdl(), textures_, library_, engine().log(), folder_.path());
        SpriteRef s = library_.Get(name);
        if (!s) return {};
        const SDL_Surface* picture = textures_.Picture(s->texture);
        return picture ? PixelsOf(picture) : std::vector<uint32_t>{};
    }
    fs::path file() const { return folder_.path() / ArtCache::kFileName; }
    SpriteLibrary library_;
};

TEST_F(ArtCacheBuildTest, TheSecondStartReadsTheSamePicturesBack) {
    // The first Build draws the art and writes the cache; the later ones in this test read it.
    std::vector<uint32_t> drawn = Build("pond"), glyph = Build("animal_cow");
    ASSERT_TRUE(fs::exists(file()));
    ASSERT_FALSE(drawn.empty());
    auto written = fs::last_write_time(file());
    EXPECT_EQ(Build("pond"), drawn);
    EXPECT_EQ(Build("animal_cow"), glyph);
    EXPECT_EQ(fs::last_write_time(file()), written) << "a hit does not rewrite the cache";
    EXPECT_FALSE(engine().log().Contains(LogLevel::Warning, "Art"));
}

TEST_F(ArtCacheBuildTest, ADamagedCacheIsDrawnAgainAndReplaced) {
    std::vector<uint32_t> drawn = Build("tree");
    std::string bytes = ReadText(file());
    // One bit in the middle of the file changes, and the length stays the same.
    bytes[bytes.size() / 2] ^= 0x01;
    WriteText(file(), bytes);
    EXPECT_EQ(Build("tree"), drawn);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "damaged"));
    std::vector<ArtPicture> out;
    std::string why;
    // Reading with the full key shows that the damaged file was replaced by a good one, not merely
    // ignored.
    EXPECT_EQ(ArtCache(file(), ArtCacheKey(EmojiFont::kDefaultPath)).Read(out, why),
              ArtCacheRead::Hit)
        << why;
}

TEST_F(ArtCacheBuildTest, ACacheLackingSpritesIsDrawnAgain) {
    // Right key, wrong contents: as if another build had written it.
    std::string error;
    // The file is sound and its key matches, but it holds only "one" and "two", so neither the key
    // nor the damage checks can turn it down.
    ASSERT_TRUE(ArtCache(file(), ArtCacheKey(EmojiFont::kDefaultPath)).Write(TwoPictures(), error));
    EXPECT_FALSE(Build("ground").empty());
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "lacks some sprites"));
    // A sprite other than the one asked for is there too, so the set was completed.
    EXPECT_NE(library_.Get("barn_1"), nullptr);
}

}  // namespace
}  // namespace farm::test
