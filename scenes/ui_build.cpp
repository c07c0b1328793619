#include "scenes/ui_build.h"

namespace farm {

SpriteRef Art(Engine& engine, const std::string& name) {
    return engine.Get<SpriteLibrary>().Get(name);
}

GameObject& MakeUi(Engine& engine, std::string name, GameObject& parent, const UiBox& box) {
    GameObject& object = engine.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = box.anchorMin;
    rect.anchorMax = box.anchorMax;
    rect.pivot = box.pivot;
    rect.anchoredPosition = box.position;
    rect.sizeDelta = box.size;
    return object;
}

Image& AddImage(GameObject& object, const std::string& spriteName, Color color) {
    auto& image = object.AddComponent<Image>();
    image.sprite = Art(object.engine(), spriteName);
    if (image.sprite && image.sprite->border.any()) image.type = Image::Type::Sliced;
    image.color = color;
    return image;
}

Text& AddText(GameObject& object, std::string text, float fontSize, Text::Align alignment,
              Color color) {
    auto& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = color;
    return label;
}

}  // namespace farm
