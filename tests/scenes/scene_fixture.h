#pragma once
// The game's own scenes on the engine test host, started the way the game host starts them.
#include <string>

#include "art/build_art.h"
#include "art/sprite_names.h"
#include "backends/headless/approx_text_measurer.h"
#include "backends/local/local_services.h"
#include "core/currency_storage.h"
#include "core/game_settings_ui.h"
#include "effects/button_script.h"
#include "engine/ui_events.h"
#include "engine_fixture.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "scenes/areas.h"
#include "scenes/game_scenes.h"

namespace farm::test {

using GameLanguage = GameSettingsUI::GameLanguage;

/// Screen rectangles: `inner` lies within `outer` (give or take `slack` pixels).
inline bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

inline bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class SceneTest : public EngineTest {
  protected:
    /// A new run on the same data folder: operations, scenes and (optionally) art, then Boot and
    /// the main scene's first frame.
    void Launch(const std::string& lang = "en", bool withArt = false) {
        Start(lang);
        if (tutorialDone && !engine().prefs().HasKey("UniversalTutorial2D.StartSetupDone"))
            MarkTutorialPlayedThrough(engine().prefs());
        if (withPointers) InstallUiSystems(engine());
        InstallLocalServices(engine(), services);  // as the game host does
        engine().Get<TextMetrics>().measurer = std::make_shared<ApproxTextMeasurer>();
        RegisterGameScenes(engine());
        if (withArt)
            for (const std::string& name : ArtSpriteNames()) {
                auto sprite = std::make_shared<Sprite>();
                sprite->name = name;
                engine().Get<SpriteLibrary>().Put(sprite);
            }
        engine().LoadScene("Boot");
        Frames(2);  // Boot's frame, then the main scene's first frame
    }
    /// The local SDKs of the next Launch; consent is not asked unless a test wants the form.
    LocalServicesOptions services = [] {
        LocalServicesOptions o;
        o.consentTestDevice = false;
        return o;
    }();
    /// Set before Launch: presses and drags reach the UI as a player's would.
    bool withPointers = false;
    /// Set before the first Launch: false starts a new install with its tutorial (start money,
    /// ready plots, the talking form); true starts as after the tutorial was played through.
    bool tutorialDone = true;

    static void MarkTutorialPlayedThrough(PreferenceStore& prefs) {
        Json ids = Json::array();
        for (const std::string& id : MainTutorialStepIds()) ids.push_back(id);
        prefs.SetInt("UniversalTutorial2D.StartSetupDone", 1);
        prefs.SetInt("UniversalTutorial2D.IntroActsCompleted", 1);
        prefs.SetString("UniversalTutorial2D.CompletedSteps", ToCompactJson(Json{{"ids", ids}}));
        prefs.Flush();
    }

    GameObject& object(const std::string& path) {
        GameObject* o = engine().Find(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).GetComponent<T>();
        if (!c) ADD_FAILURE() << "no " << T::kTypeName << " on " << path;
        return *c;
    }
    /// The handlers a button's click runs, less the press animation's own listener.
    size_t ClickActions(const std::string& path) {
        const Button& b = component<Button>(path);
        const ButtonScript* press = b.gameObject().GetComponent<ButtonScript>();
        const size_t animation = press && press->listening() ? 1 : 0;
        return b.onClick.SubscriberCount() - animation;
    }
    /// A tap: nothing happens unless the button is interactable and active.
    void Click(const std::string& path) { component<Button>(path).Click(); }
    /// The element's rectangle on the screen, in pixels.
    Rect ScreenRect(const std::string& path) {
        auto c = component<RectTransform>(path).GetWorldCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    std::string SpriteOf(const std::string& path) {
        const SpriteRef& s = component<Image>(path).sprite;
        return s ? s->name : "";
    }
    bool AnyError() const {
        for (const LogLine& line : engine_->log().Lines())
            if (line.level == LogLevel::Error) return true;
        return false;
    }
};

}  // namespace farm::test
