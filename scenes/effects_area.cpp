// Built last: the touches that make the farm look alive, laid over what the other areas made.
#include <string_view>
#include <vector>

#include "effects/auto_oval_shadow_2d.h"
#include "effects/button_script.h"
#include "effects/endless_z_rotation.h"
#include "effects/popup_loop_2d.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"

namespace farm {

namespace {

// Who stands on the ground and so casts a shadow. Animals get theirs through their templates.
constexpr std::string_view kShadowed[] = {farm_layout::kPlayerPath, "World/TraderStall/Trader",
                                          farm_layout::kTractorPath, farm_layout::kBarnPath};
constexpr const char* kAnimalTemplatesPath = "AnimalTemplates";

/// On the object's picture: its own sprite or, for a building that keeps it on a child, the first
/// one below it.
void AddShadow(GameObject& object) {
    SpriteRenderer* picture = object.GetComponentInChildren<SpriteRenderer>(true);
    if (!picture || picture->gameObject().GetComponent<AutoOvalShadow2D>()) return;
    picture->gameObject().AddComponent<AutoOvalShadow2D>();
}

bool StartsWith(const std::string& name, std::string_view prefix) {
    return name.compare(0, prefix.size(), prefix) == 0;
}

/// The picture to move: a usable object keeps it on its "Sprite" child, so that its collider
/// does not turn or grow with it.
GameObject& PictureOf(GameObject& object) {
    GameObject* sprite = object.Find("Sprite");
    return sprite ? *sprite : object;
}

/// Flowers breathe, the sun pulses and turns slowly, the sign sways in the wind.
void Animate(GameObject& object) {
    const std::string& name = object.name();
    if (StartsWith(name, "Flower")) {
        auto& pulse = PictureOf(object).AddComponent<PopupLoop2D>();
        pulse.scalePercent = 8;
        pulse.cycleDuration = 1.6f + 0.2f * static_cast<float>(name.size() % 4);
    } else if (name == "Sun") {
        GameObject& picture = PictureOf(object);
        auto& pulse = picture.AddComponent<PopupLoop2D>();
        pulse.scalePercent = 6;
        pulse.cycleDuration = 3;
        auto& turn = picture.AddComponent<EndlessZRotation>();
        turn.maxAngle = 15;
        turn.speed = 0.2f;
        return;
    } else if (StartsWith(name, "Sign")) {
        auto& sway = PictureOf(object).AddComponent<EndlessZRotation>();
        sway.maxAngle = 4;
        sway.speed = 0.5f;
        return;
    }
    for (const auto& child : object.children()) Animate(*child);
}

}  // namespace

void BuildEffectsArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    for (std::string_view path : kShadowed)
        if (GameObject* o = engine.Find(path)) AddShadow(*o);
    if (GameObject* templates = engine.Find(kAnimalTemplatesPath))
        for (const auto& animal : templates->children()) AddShadow(*animal);
    if (GameObject* world = engine.Find(farm_layout::kWorldPath)) Animate(*world);

    std::vector<Button*> buttons;
    engine.FindAll(buttons, true);
    for (Button* button : buttons)
        if (!button->gameObject().GetComponent<ButtonScript>())
            button->gameObject().AddComponent<ButtonScript>();
}

}  // namespace farm
