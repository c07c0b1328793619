#include <unordered_set>
#include <vector>

#include "scenes/areas.h"
#include "ui/fit_to_text.h"
#include "ui/label_measure.h"
#include "ui/place_after_text.h"
#include "ui/shrink_to_fit.h"

namespace farm {

namespace {

/// Room a button's caption keeps from the button's sides, as a share of its font size.
constexpr float kCaptionMargin = 0.3f;

/// The button whose caption the label is: the label lies over the button's centre.
const Button* CaptionOf(const GameObject& label) {
    const RectTransform* own = label.GetComponent<RectTransform>();
    if (!own) return nullptr;
    const Rect r = LayoutRect(*own);
    const GameObject* up = &label;
    for (int i = 0; i < 3 && up; ++i, up = up->parent()) {
        const Button* button = up->GetComponent<Button>();
        const RectTransform* rect = up->GetComponent<RectTransform>();
        if (!button || !rect) continue;
        const Rect b = LayoutRect(*rect);
        const float cx = b.x + b.width / 2, cy = b.y + b.height / 2;
        return cx >= r.x && cx <= r.x + r.width && cy >= r.y && cy <= r.y + r.height ? button
                                                                                     : nullptr;
    }
    return nullptr;
}

}  // namespace

void BuildTextFit(MainSceneContext& scene) {
    if (!scene.canvas) return;
    // Labels that a layout of their own already sizes, and typed text, keep their fonts.
    std::unordered_set<const Text*> placed;
    std::vector<GameObject*> stack{scene.canvas};
    std::vector<Text*> labels;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& child : o->children()) stack.push_back(child.get());
        if (const auto* after = o->GetComponent<PlaceAfterText>())
            placed.insert(after->label.get());
        if (const auto* fit = o->GetComponent<FitToText>()) placed.insert(fit->label.get());
        if (const auto* field = o->GetComponent<InputField>()) {
            placed.insert(field->textComponent.get());
            placed.insert(field->placeholder.get());
        }
        if (Text* text = o->GetComponent<Text>()) labels.push_back(text);
    }
    for (Text* text : labels) {
        if (placed.count(text)) continue;
        GameObject& object = text->gameObject();
        if (object.GetComponent<ShrinkToFit>()) continue;
        auto& fit = object.AddComponent<ShrinkToFit>();
        if (CaptionOf(object)) fit.margin = kCaptionMargin * text->fontSize;
    }
}

}  // namespace farm
