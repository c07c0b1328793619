/*
 * Checks where BuildArt gets its pictures from: the art packs at the places it is given, in order,
 * then the cache in the data folder, and drawing when neither will do. Whatever the source, the
 * pixels must equal those drawn directly in this process, so each build is compared with that one
 * reference. The log tells which way was taken, and the fixture remembers where the last build's
 * lines begin. A cache file appears only when the art was drawn.
 */
#include "art/art_pack.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "art/art_cache.h"
#include "art/build_art.h"
#include "art/emoji_font.h"
#include "backend_fixture.h"
#include "engine/make_workers.h"

namespace farm::test {
namespace {

namespace fs = std::filesystem;

using Pixels = std::vector<uint32_t>;

// A missing surface gives an empty vector, which then differs from any real picture in the
// comparison.
Pixels PixelsOf(const SDL_Surface* s) {
    Pixels out;
    if (!s) return out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

ArtKey Key() {
    return ArtCacheKey(EmojiFont::kDefaultPath);
}

/// The key of other art code.
ArtKey OtherArt() {
    // Flipping the lowest bit always gives another number, 42 becoming 43 for example. The other
    // two parts stay equal, so only the art code can make the file stale.
    ArtKey key = Key();
    key.code ^= 1;
    return key;
}

/// The art as drawn here, by sprite name: what every way of getting it must give.
const std::map<std::string, Pixels>& Drawn() {
    // Drawing all the art is slow to repeat, and a static local is filled just once, on the first
    // call; later tests in the process share the same map.
    static const std::map<std::string, Pixels> drawn = [] {
        Log log;
        log.SetEcho(false);
        bool complete = true;
        std::map<std::string, Pixels> out;
        const std::shared_ptr<Workers> workers = DefaultWorkers();
        for (const ArtPicture& p : DrawArt(log, *workers, complete))
            out[p.name] = PixelsOf(p.picture.get());
        return out;
    }();
    return drawn;
}

class ArtPackTest : public BackendTest {
  protected:
    /// Builds the art with `packs` and this test's data folder as the cache; the sprites'
    /// pixels by name.
    std::map<std::string, Pixels> Build(const std::vector<fs::path>& packs) {
        // Sprites and textures of an earlier build must not linger, or they would hide one that
        // this build failed to deliver.
        library_ = SpriteLibrary();
        textures_.Clear();
        // Logged searches from this index on, so lines of earlier builds in the same test do not
        // count.
        from_ = engine().log().Lines().size();
        ArtCacheWriter writer =
            BuildArt(sdl(), textures_, library_, engine().log(), folder_.path(), packs);
        // The write has to be over before a test checks whether the cache file exists or starts
        // another build that reads it.
        FinishArtCache(writer, engine().log());
        std::map<std::string, Pixels> out;
        // A sprite the library lacks gets no entry, so the comparison with the reference map fails
        // instead of crashing.
        for (const std::string& name : ArtSpriteNames())
            if (SpriteRef s = library_.Get(name))
                out[name] = PixelsOf(textures_.Picture(s->texture));
        return out;
    }

  public:
    /// A good pack at `file`, as the build bakes it (the cases of the table call it).
    void Bake(const fs::path& file) {
        // ASSERT in a helper leaves only the helper: after a failed bake the caller still runs on,
        // with the failure recorded.
        std::string error;
        ASSERT_EQ(BakeArtPack(file, engine().log(), error), ArtPackBake::Written) << error;
    }

  protected:
    /// The last Build logged `text` at `level`.
    bool Logged(LogLevel level, const std::string& text) const {
        const std::vector<LogLine>& lines = engine_->log().Lines();
        for (size_t i = from_; i < lines.size(); ++i)
            if (lines[i].level == level && lines[i].text.find(text) != std::string::npos)
                return true;
        return false;
    }
    fs::path cacheFile() const { return folder_.path() / ArtCache::kFileName; }

    // Packs get a folder apart from folder_, where the cache lives, so neither can be mistaken for
    // the other.
    TempDir packs_;
    SpriteLibrary library_;
    size_t from_ = 0;
};

TEST_F(ArtPackTest, APackIsReadWhenGoodAndTheArtIsDrawnOtherwise) {
    struct Case {
        const char* what;
        std::function<void(ArtPackTest&, const fs::path&)> make;
        LogLevel level;
        const char* line;  ///< the one line the case logs about the pack
        bool read;         ///< read from the pack, not drawn
    };
    // The cases receive the fixture as an ArtPackTest reference. A test body is a class derived
    // from it and may not call a protected member through such a reference, which is why Bake is
    // public.
    const Case cases[] = {
        {"a good pack", [](ArtPackTest& t, const fs::path& f) { t.Bake(f); }, LogLevel::Info,
         "sprites read from the art pack", true},
        {"no pack", [](ArtPackTest&, const fs::path&) {}, LogLevel::Info, "no art pack at ", false},
        {"a damaged pack",
         [](ArtPackTest& t, const fs::path& f) {
             t.Bake(f);
             std::string bytes = ReadText(f);
             // One flipped bit keeps the length right, so the checksum is what has to catch it.
             bytes[bytes.size() / 2] ^= 0x10;
             WriteText(f, bytes);
         },
         LogLevel::Warning, "is damaged (its checksum does not match)", false},
        {"a cut pack",
         [](ArtPackTest& t, const fs::path& f) {
             t.Bake(f);
             std::string bytes = ReadText(f);
             // The last 100 bytes go while the header still states the full length, so this case
             // gets a different reason from the one above.
             WriteText(f, bytes.substr(0, bytes.size() - 100));
         },
         LogLevel::Warning, "is damaged (its length does not match its header)", false},
        {"a stale pack (other art or another font)",
         [](ArtPackTest& t, const fs::path& f) {
             std::string error;
             t.Bake(f);
             std::vector<ArtPicture> pictures;
             // The good pack's own pictures are written back under another key, so the file is
             // whole and complete and only its key is wrong.
             ASSERT_EQ(ArtCache(f, Key()).Read(pictures, error), ArtCacheRead::Hit) << error;
             ASSERT_TRUE(ArtCache(f, OtherArt()).Write(pictures, error)) << error;
         },
         LogLevel::Info, "was made for other art or another emoji font", false},
        {"a pack lacking sprites",
         [](ArtPackTest&, const fs::path& f) {
             // Key and file are good here but hold a single sprite, so the pack is refused for
             // what it lacks.
             std::vector<ArtPicture> one;
             one.push_back({"pond", 80,
                            SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32,
                                                                      SDL_PIXELFORMAT_ARGB8888))});
             std::string error;
             ASSERT_TRUE(ArtCache(f, Key()).Write(one, error)) << error;
         },
         LogLevel::Warning, "lacks some sprites", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path pack = packs_.path() / kArtPackName;
        // A pack or cache left by the case before would be used in place of drawing, and the
        // checks on "sprites drawn" would fail.
        fs::remove(pack);
        fs::remove(cacheFile());
        c.make(*this, pack);
        EXPECT_EQ(Build({pack}), Drawn());
        EXPECT_TRUE(Logged(c.level, c.line));
        // Both lines are checked in each case, so art that was read and then drawn as well would
        // be noticed.
        EXPECT_EQ(Logged(LogLevel::Info, "sprites read from the art pack"), c.read);
        EXPECT_EQ(Logged(LogLevel::Info, "sprites drawn"), !c.read);
        // Drawn art is kept in the data folder as before; art from the pack needs no copy.
        EXPECT_EQ(fs::exists(cacheFile()), !c.read);
    }
}

TEST_F(ArtPackTest, PlacesAreTriedInOrderAndTheCacheComesAfterThem) {
    const fs::path absent = packs_.path() / "absent" / kArtPackName;
    const fs::path stale = packs_.path() / "stale.pack", good = packs_.path() / "good.pack";
    Bake(good);
    std::string error;
    // A pack without pictures is enough, since its key already rules it out.
    ASSERT_TRUE(ArtCache(stale, OtherArt()).Write({}, error)) << error;

    EXPECT_EQ(Build({absent, stale, good}), Drawn());
    EXPECT_TRUE(Logged(LogLevel::Info, "art pack " + stale.string() + " was made for other art"));
    // The absent place is passed over without this line, because a later place had a usable pack.
    EXPECT_FALSE(Logged(LogLevel::Info, "no art pack"));
    EXPECT_TRUE(Logged(LogLevel::Info, "sprites read from the art pack"));

    // With no usable pack, a cache that a first start wrote is read as before.
    Build({absent});
    // The build before this one found no pack, drew the art and left a cache. Neither place given
    // here has a usable pack, so that cache is next in turn.
    EXPECT_EQ(Build({absent, stale}), Drawn());
    EXPECT_TRUE(Logged(LogLevel::Info, "sprites read from the cache"));
}

TEST(ArtPackPlacesTest, BesideTheProgramThenItsInstalledDataFolder) {
    // /proc/self/exe is the running program on Linux. For a program in /opt/game/bin the two
    // places checked are that folder and /opt/game/share/farmgame.
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    std::vector<fs::path> places = ArtPackPlaces();
    ASSERT_GE(places.size(), 2u);
    EXPECT_EQ(places[0], (here / kArtPackName).lexically_normal());
    EXPECT_EQ(places[1], (here.parent_path() / "share" / "farmgame" / kArtPackName));
}

TEST_F(ArtPackTest, TheBuildsOwnPackIsCurrent) {
    if (!fs::exists(EmojiFont::kDefaultPath))
        GTEST_SKIP() << "no emoji font: the build bakes no pack";
    // The path comes from the build as a macro. A pack baked from other drawing code or another
    // font would be refused, and the check of the log line would fail.
    EXPECT_EQ(Build({FARM_TEST_ART_PACK}), Drawn());
    EXPECT_TRUE(Logged(LogLevel::Info, "sprites read from the art pack"));
}

}  // namespace
}  // namespace farm::test
