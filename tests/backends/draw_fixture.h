/*
 * Collects hand-made sprite and UI items in one set of draw lists, draws them with the real SDL
 * renderer and reads the pixels back. Flat, NewText and NewImage create content and keep it alive
 * in the fixture's vectors, while AddSprite and AddUi queue items that point at it by raw pointer.
 * Frame comes last, and the colour predicates then judge single pixels with some slack.
 */
#pragma once
// Draw lists built by hand: a camera, plain textures, and UI items over the whole 1280 × 720.
#include <memory>
#include <string>
#include <vector>

#include "backend_fixture.h"
#include "engine/draw_list.h"

namespace farm::test {

class DrawTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        camera_ = &engine().CreateObject("Main Camera").AddComponent<Camera>();
        lists_.camera = camera_;
        // Opaque black, so pixels that no item covers satisfy IsBlack.
        lists_.clearColor = {0, 0, 0, 1};
    }

    /// A sprite of one flat colour, `w` × `h` pixels, 100 pixels per unit.
    const Sprite* Flat(int w, int h, SDL_Color c) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        // The texture holds its own copy of the pixels, so the surface may go when this returns.
        TexturePtr t(SDL_CreateTextureFromSurface(sdl(), s.get()));
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "flat";
        sprite->width = w;
        sprite->height = h;
        sprite->texture = textures_.Add(std::move(t));
        // The caller and the draw items get only a raw pointer; this entry keeps the sprite alive
        // until the test ends.
        sprites_.push_back(sprite);
        return sprite.get();
    }

    SpriteDrawItem& AddSprite(const Sprite* s, Vec3 at, Vec2 size) {
        SpriteDrawItem item;
        item.sprite = s;
        item.position = at;
        item.size = size;
        lists_.sprites.push_back(item);
        // The reference is good only until the next AddSprite, because push_back may move the
        // items.
        return lists_.sprites.back();
    }

    /// A UI item over the screen rectangle x0..x1, y0..y1 (origin bottom left).
    UiDrawItem& AddUi(const Graphic& g, float x0, float y0, float x1, float y1) {
        UiDrawItem item;
        item.graphic = &g;
        if (auto* image = dynamic_cast<const Image*>(&g)) {
            item.kind = UiDrawItem::Kind::Image;
            item.image = image;
            // Only a Filled image takes its fillAmount; the other types count as completely
            // filled.
            item.fill = image->type == Image::Type::Filled ? image->fillAmount : 1;
            item.fillMethod = image->fillMethod;
        } else {
            item.kind = UiDrawItem::Kind::Text;
            item.text = dynamic_cast<const Text*>(&g);
        }
        // Corner order is bottom left, top left, top right, bottom right.
        item.corners[0] = {x0, y0};
        item.corners[1] = {x0, y1};
        item.corners[2] = {x1, y1};
        item.corners[3] = {x1, y0};
        item.color = g.color;
        lists_.ui.push_back(item);
        return lists_.ui.back();
    }

    Text& NewText(std::string s, float size = 60) {
        auto t = std::make_shared<Text>();
        t->text = std::move(s);
        t->fontSize = size;
        texts_.push_back(t);
        return *t;
    }
    Image& NewImage(Color c, const Sprite* sprite = nullptr) {
        auto i = std::make_shared<Image>();
        i->color = c;
        if (sprite) {
            // Finds the shared owner behind the raw pointer; a sprite that Flat did not make is
            // not found, and the image stays without one.
            for (const auto& s : sprites_)
                if (s.get() == sprite) i->sprite = s;
        }
        images_.push_back(i);
        return *i;
    }

    Picture Frame() {
        // Nothing in this fixture empties lists_, so a second Frame in a test works on the same
        // lists.
        renderer().Draw(lists_);
        return ReadBack(sdl());
    }

    Camera* camera_ = nullptr;
    DrawLists lists_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    std::vector<std::shared_ptr<Text>> texts_;
    std::vector<std::shared_ptr<Image>> images_;
};

inline bool IsWhite(SDL_Color c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
inline bool IsRed(SDL_Color c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}
inline bool IsBlack(SDL_Color c) {
    return c.r < 10 && c.g < 10 && c.b < 10;
}

}  // namespace farm::test
