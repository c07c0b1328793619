// The generated oval's alpha, the shared cache, and the shadow that follows its sprite.
#include <gtest/gtest.h>

#include <memory>

#include "effects/auto_oval_shadow_2d.h"
#include "effects/oval_shadow_sprite.h"
#include "tests/engine/engine_fixture.h"

namespace farm::test {
namespace {

// Checks the oval at three levels: the pixels MakeOvalShadowImage computes, the sprite
// SharedOvalShadowSprite caches for an engine, and the child object AutoOvalShadow2D places under
// a character. The pixel tests need no engine. The others put a counting uploader into the engine
// before any oval is requested, so the number of uploads shows when an image was generated and
// when the cached one was reused.
std::vector<int> Alphas(const RuntimeImage& image) {
    std::vector<int> out;
    for (size_t i = 3; i < image.rgba.size(); i += 4) out.push_back(image.rgba[i]);
    return out;
}

TEST(OvalShadowImage, AlphaFollowsTheEllipseForHardAndSoftEdges) {
    struct Case {
        const char* name;
        // The values stand in the order width, height, soft edge, feather, point sampling.
        OvalShadowParams params;
        // d is x² + y² at the pixel's centre, with both axes scaled to -1..1: in 4 x 2 the first
        // pixel lies at (-0.75, -0.5), so d = 0.5625 + 0.25 = 0.8125. Alpha is rounded to the
        // nearest step: feather 1 at d = 0.5 gives t = 0.5 and 127.5, stored as 128.
        std::vector<int> alphas;  // row by row from the top
    };
    // 4 x 2: d = 0.3125 in the middle columns, 0.8125 at the sides; 2 x 2: d = 0.5 everywhere.
    // Soft with feather 0.15: t = clamp((1 - d) / 0.15) is 1 for both, so both stay opaque;
    // with feather 0.5: t = 0.375 at d = 0.8125, alpha = t²(3 - 2t) = 0.3164 -> 81.
    // Feather 0 is a sharp step at d = 1 (the divisor becomes 0.0001).
    const Case cases[] = {
        {"hard 4x2", {4, 2, false, 0.15f, false}, {255, 255, 255, 255, 255, 255, 255, 255}},
        {"hard 2x2", {2, 2, false, 0.15f, false}, {255, 255, 255, 255}},
        {"soft 2x2", {2, 2, true, 0.15f, false}, {255, 255, 255, 255}},
        {"soft 4x2 wide rim", {4, 2, true, 0.5f, false}, {81, 255, 255, 81, 81, 255, 255, 81}},
        {"soft 2x2 rim past the centre", {2, 2, true, 1.0f, false}, {128, 128, 128, 128}},
        {"feather 0 is a step",
         {4, 2, true, 0.0f, false},
         {255, 255, 255, 255, 255, 255, 255, 255}},
        {"hard 3x1 corners out", {3, 1, false, 0.15f, false}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RuntimeImage image = MakeOvalShadowImage(c.params);
        EXPECT_EQ(image.width, c.params.width);
        EXPECT_EQ(image.height, c.params.height);
        EXPECT_EQ(Alphas(image), c.alphas);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            EXPECT_EQ(image.rgba[i], 255);  // white: the renderer tints it
            EXPECT_EQ(image.rgba[i + 1], 255);
            EXPECT_EQ(image.rgba[i + 2], 255);
        }
    }
}

TEST(OvalShadowImage, TheDefaultOvalIsClearAtTheCornersAndOpaqueInTheMiddle) {
    const RuntimeImage image = MakeOvalShadowImage({});
    ASSERT_EQ(image.width, 96);
    ASSERT_EQ(image.height, 48);
    // Rows are stored one after another with four bytes to a pixel, alpha last.
    auto alphaAt = [&](int x, int y) { return image.rgba[(y * 96 + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(95, 47), 0);
    EXPECT_EQ(alphaAt(48, 24), 255);
    // At (3, 24) d is about 0.86, so with feather 0.15 t is about 0.934 and alpha about 252: just
    // inside the rim, close to opaque but not there yet.
    EXPECT_GT(alphaAt(3, 24), 0);  // the rim is feathered, not cut
    EXPECT_LT(alphaAt(3, 24), 255);
    EXPECT_FALSE(image.pointSampling);
}

class OvalShadowTest : public EngineTest {
  protected:
    // A renderer that counts its uploads, as the window's does.
    struct CountingUploader : RuntimeTextureUploader {
        // Returns the number of earlier uploads as the texture id, so the first texture is 0.
        int Upload(const RuntimeImage& image) override {
            last = image;
            return uploads++;
        }
        int uploads = 0;
        RuntimeImage last;
    };

    OvalShadowTest() {
        uploader = std::make_shared<CountingUploader>();
        engine().Get<RuntimeTextures>().uploader = uploader;
    }

    // Makes a character whose sprite has 100 pixels to the world unit, so a size of {2, 1} becomes
    // 200 x 100 pixels. The layer and order are distinctive values that a shadow can only match by
    // reading them from this renderer.
    SpriteRenderer& Character(const char* name, Vec2 sizeUnits, Vec3 at = {}) {
        GameObject& o = engine().CreateObject(name);
        o.SetLocalPosition(at);
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->width = static_cast<int>(sizeUnits.x * 100);
        sprite->height = static_cast<int>(sizeUnits.y * 100);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = sprite;
        r.sortingLayer = "Characters";
        r.sortingOrder = 7;
        return r;
    }

    std::shared_ptr<CountingUploader> uploader;
};

TEST_F(OvalShadowTest, OneOvalIsSharedUntilItsParametersChange) {
    const SpriteRef a = SharedOvalShadowSprite(engine(), {});
    // Adding 1e-8 moves 0.15f to the next float, about 1.5e-8 away, so an exact comparison of the
    // parameters would upload a second oval.
    const SpriteRef b = SharedOvalShadowSprite(engine(), {96, 48, true, 0.15f + 1e-8f, false});
    EXPECT_EQ(a, b) << "a feather within 1e-6 is the same oval";
    EXPECT_EQ(uploader->uploads, 1);
    EXPECT_EQ(a->name, "GeneratedOvalShadow");
    EXPECT_FLOAT_EQ(a->worldSize().x, 0.96f);
    EXPECT_FLOAT_EQ(a->worldSize().y, 0.48f);
    EXPECT_EQ(a->texture, 0);

    const SpriteRef pixel = SharedOvalShadowSprite(engine(), {96, 48, true, 0.15f, true});
    EXPECT_NE(pixel, a);
    EXPECT_TRUE(uploader->last.pointSampling);
    EXPECT_EQ(uploader->uploads, 2);
    // Holding a does not keep the default oval cached, because the point-sampled one took its
    // slot. One of these two calls uploads again and the other reuses the result, whichever runs
    // first.
    EXPECT_EQ(SharedOvalShadowSprite(engine(), {}), SharedOvalShadowSprite(engine(), {}));
    EXPECT_EQ(uploader->uploads, 3) << "one slot: going back regenerates once";
}

TEST_F(OvalShadowTest, AbsurdTextureSizesAreClampedWithOneWarning) {
    // The repeated calls must find the clamped oval in the cache; otherwise each would upload and
    // warn again.
    for (int i = 0; i < 3; ++i) SharedOvalShadowSprite(engine(), {100000, -4, true, 0.15f, false});
    EXPECT_EQ(uploader->uploads, 1);
    EXPECT_EQ(uploader->last.width, 1024);
    EXPECT_EQ(uploader->last.height, 1);
    int warnings = 0;
    // Counts every warning in the engine's log, so an unrelated one would fail the test too.
    for (const LogLine& l : engine().log().Lines()) warnings += l.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
}

TEST_F(OvalShadowTest, TheShadowFollowsItsSpritesSizeFootAndOrder) {
    struct Case {
        const char* name;
        Vec2 size;
        Vec2 shadow;  // world size
    };
    // In proportion to the first case the tiny sprite's shadow would be only 0.075 wide, so the
    // minimum of 0.15 x 0.05 applies.
    const Case cases[] = {
        {"2 x 1", {2, 1}, {1.5f, 0.18f}},
        {"tiny gets the minimum", {0.1f, 0.1f}, {0.15f, 0.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer& target = Character(c.name, c.size, {3, 4, 0});
        auto& shadow = target.gameObject().AddComponent<AutoOvalShadow2D>();
        Frames(1);
        GameObject* shadowObject = target.gameObject().Find("AutoShadow");
        ASSERT_NE(shadowObject, nullptr);
        auto* r = shadowObject->GetComponent<SpriteRenderer>();
        ASSERT_NE(r, nullptr);
        // World bounds are compared because the shared oval itself measures 0.96 x 0.48 units; the
        // size drawn comes from scaling the shadow object.
        const Rect drawn = r->WorldBounds();
        EXPECT_NEAR(drawn.width, c.shadow.x, 1e-4);
        EXPECT_NEAR(drawn.height, c.shadow.y, 1e-4);
        EXPECT_NEAR(drawn.Center().x, 3, 1e-4);
        // The centre lies 0.02 below the sprite's lower edge: for the 2 x 1 sprite at y = 4 that
        // is 4 - 0.5 - 0.02 = 3.48.
        EXPECT_NEAR(drawn.Center().y, 4 - c.size.y / 2 - 0.02f, 1e-4);
        EXPECT_EQ(r->sortingLayer, "Characters");
        EXPECT_EQ(r->sortingOrder, 6);
        EXPECT_FLOAT_EQ(r->color.a, 0.3f);
        EXPECT_FLOAT_EQ(r->color.r, 0);

        // Depth sorting moves the character: the shadow follows the next frame.
        target.sortingOrder = 40;
        target.gameObject().SetLocalPosition({-1, 0, 0});
        shadow.alpha = 0.5f;
        Frames(1);
        // r still points to the renderer found in the first frame, so the existing shadow must be
        // updated rather than replaced.
        EXPECT_EQ(r->sortingOrder, 39);
        EXPECT_NEAR(r->WorldBounds().Center().x, -1, 1e-4);
        EXPECT_FLOAT_EQ(r->color.a, 0.5f);
    }
    EXPECT_EQ(uploader->uploads, 1) << "every shadow shares the oval";
}

TEST_F(OvalShadowTest, WithoutASpriteNothingIsMade) {
    GameObject& bare = engine().CreateObject("Bare");
    bare.AddComponent<AutoOvalShadow2D>();
    Frames(2);
    EXPECT_EQ(bare.Find("AutoShadow"), nullptr);
    EXPECT_EQ(uploader->uploads, 0);
}

TEST_F(OvalShadowTest, AnExistingAutoShadowChildIsReused) {
    SpriteRenderer& target = Character("Cow", {1, 1});
    // The child has to exist before the component's first frame, when the shadow is looked up or
    // made.
    GameObject& own = engine().CreateObject("AutoShadow", &target.gameObject());
    target.gameObject().AddComponent<AutoOvalShadow2D>();
    Frames(1);
    EXPECT_EQ(target.gameObject().children().size(), 1u);
    // The child started without a renderer, so reuse includes adding the one it lacks.
    EXPECT_NE(own.GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_FLOAT_EQ(own.localPosition().z, 0.1f);
}

}  // namespace
}  // namespace farm::test
