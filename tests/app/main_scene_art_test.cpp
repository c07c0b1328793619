// The main scene built with the real art: every sprite renderer and every image with a picture
// shows a texture, and no sprite the scenes ask the art for is missing from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "art/build_art.h"
#include "backends/sdl/sdl_runtime_textures.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/texture_store.h"
#include "platform/render.h"
#include "platform/runtime_textures.h"
#include "platform/ui.h"
#include "tests/support/full_main_scene.h"

namespace farm::test {
namespace {

TEST(MainSceneArt, EverySpriteRendererAndImageShowsATexture) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log windowLog;
    windowLog.SetEcho(false);
    WindowSettings settings;
    settings.offscreen = true;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(settings, windowLog);
    ASSERT_NE(window, nullptr) << "no offscreen SDL window";
    TextureStore textures;
    {
        // As the window host sets it up: the art, and textures for pictures made while running.
        FullMainScene scene("farm-test-main-scene-art", [&](Engine& engine) {
            BuildArt(window->renderer(), textures, engine.Get<SpriteLibrary>(), engine.log());
            engine.Get<RuntimeTextures>().uploader =
                std::make_shared<SdlRuntimeTextures>(window->renderer(), textures);
        });
        ASSERT_TRUE(scene.ready()) << scene.error();
        for (int frame = 0; frame < 60; ++frame) scene.Frame();  // speeches and payouts start
        Engine& engine = scene.engine();

        std::string missing;
        for (const std::string& name : engine.Get<SpriteLibrary>().missing())
            missing += " \"" + name + "\"";
        EXPECT_TRUE(missing.empty()) << "asked for and not made by the art:" << missing;

        std::vector<SpriteRenderer*> renderers;
        std::vector<Image*> images;
        for (const auto& root : engine.roots()) {
            root->GetComponentsInChildren(renderers, true);
            root->GetComponentsInChildren(images, true);
        }
        ASSERT_FALSE(renderers.empty());
        ASSERT_FALSE(images.empty());
        // A renderer or image without a sprite draws nothing or a plain rectangle of its colour,
        // by choice (the farm's bounds, panels); one with a sprite must have its pixels. A sprite
        // the scene asked for and the art lacks is caught above.
        int pictures = 0;
        auto check = [&](const SpriteRef& sprite, const GameObject& o) {
            if (!sprite) return;
            ++pictures;
            EXPECT_NE(textures.Get(sprite->texture), nullptr)
                << o.Path() << " shows \"" << sprite->name << "\" without a texture";
        };
        for (const SpriteRenderer* r : renderers) check(r->sprite, r->gameObject());
        for (const Image* image : images) check(image->sprite, image->gameObject());
        EXPECT_GT(pictures, FullMainScene::kAnimals) << "the scene is not the full one";
    }
    textures.Clear();
}

}  // namespace
}  // namespace farm::test
