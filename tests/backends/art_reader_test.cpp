// The art pack read by a host that does not draw: this program links the reader alone (no
// cairo, no drawing code), as such a host does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "art/art_cache.h"
#include "art/art_pack.h"
#include "backend_fixture.h"

namespace farm::test {
namespace {

namespace fs = std::filesystem;

// SDL_FillRect takes a raw pixel value, and the surface is ARGB8888, so the number can be passed
// without mapping it first.
SurfacePtr Picture(int w, int h, uint32_t argb) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, argb);
    return s;
}

// BakeWithTheFont plays the host that draws and Load the one that only reads. The font file lies
// between them: its bytes enter the key at baking and are looked at again at loading.
class ArtReaderTest : public BackendTest {
  protected:
    /// A pack baked with the font at `font_` as it is now, by a drawing host.
    void BakeWithTheFont() {
        std::vector<ArtPicture> pictures;
        pictures.push_back({"frame", 100, Picture(8, 6, 0xff336699), Sprite::Border{2, 1, 2, 1}});
        pictures.push_back({"dot", 50, Picture(2, 2, 0x80ffffff)});
        std::string error;
        // The drawer is nonzero, as from a host that draws. A reader has no such value to compare,
        // so the pack must be accepted all the same.
        const ArtKey key{ArtCodeHash(), /*drawer=*/0x1234, HashFontFile(font_)};
        ASSERT_TRUE(ArtCache(pack_, key).Write(pictures, error)) << error;
    }
    bool Load() {
        // Starting empty shows that a refused pack added no sprites, and from_ limits Logged to
        // this load.
        library_ = SpriteLibrary();
        textures_.Clear();
        from_ = engine().log().Lines().size();
        return LoadArtPack(sdl(), textures_, library_, engine().log(), {pack_}, font_);
    }
    bool Logged(const std::string& text) const {
        const std::vector<LogLine>& lines = engine_->log().Lines();
        for (size_t i = from_; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return true;
        return false;
    }

    // The two paths are built from files_, so it has to be declared before them.
    TempDir files_;
    fs::path font_ = files_.path() / "emoji.ttf";
    fs::path pack_ = files_.path() / kArtPackName;
    SpriteLibrary library_;
    size_t from_ = 0;
};

// Where a font is present, its contents decide: a new file time changes nothing, other bytes make
// the pack stale. Without a font there is nothing to compare, and the pack is read.
TEST_F(ArtReaderTest, ThePackIsJudgedByTheFontsBytesWhereTheFontIsPresent) {
    struct Case {
        const char* name;
        void (*change)(const fs::path& font);
        bool read;
    } cases[] = {
        {"the same font", [](const fs::path&) {}, true},
        {"the font touched",
         [](const fs::path& f) {
             fs::last_write_time(f, fs::last_write_time(f) + std::chrono::hours(2));
         },
         true},
        {"another font of the same size", [](const fs::path& f) { WriteText(f, "emoji font B"); },
         false},
        {"no font at all", [](const fs::path& f) { fs::remove(f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Font and pack are made anew for each case, which undoes the change of the case before.
        // The texts ending in A and B are both 12 bytes long, so only the contents tell them
        // apart.
        WriteText(font_, "emoji font A");
        BakeWithTheFont();
        c.change(font_);
        EXPECT_EQ(Load(), c.read);
        EXPECT_EQ(Logged("was made for other art or another emoji font"), !c.read);
        SpriteRef frame = library_.Get("frame");
        if (!c.read) {
            EXPECT_EQ(frame, nullptr);
            continue;
        }
        ASSERT_NE(frame, nullptr);
        // A sprite's texture is an index into the store, and 0 is a valid one.
        EXPECT_GE(frame->texture, 0);
        EXPECT_EQ(frame->width, 8);
        EXPECT_EQ(frame->border.left, 2);
        EXPECT_EQ(frame->border.top, 1);
        EXPECT_NE(library_.Get("dot"), nullptr);
        EXPECT_TRUE(Logged("2 sprites read from the art pack"));
    }
}

TEST_F(ArtReaderTest, APackOfOtherArtIsNotRead) {
    WriteText(font_, "emoji font A");
    std::string error;
    // The font's hash is right and the drawer is 0, so the art code alone makes this pack stale.
    // It needs no pictures for that.
    ASSERT_TRUE(
        ArtCache(pack_, ArtKey{ArtCodeHash() ^ 1, 0, HashFontFile(font_)}).Write({}, error));
    EXPECT_FALSE(Load());
    EXPECT_TRUE(Logged("was made for other art"));
    // With the file gone the load fails again, but the log gives another reason, so the two can be
    // told apart.
    fs::remove(pack_);
    EXPECT_FALSE(Load());
    EXPECT_TRUE(Logged("no art pack at " + pack_.string()));
}

}  // namespace
}  // namespace farm::test
