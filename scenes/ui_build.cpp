/*
 * Builds UI pieces in layers. MakeCanvas and MakeUi create the objects and their rectangles, the
 * small Add helpers put one image or label on an existing object, and the rest combine these into
 * panels, buttons, captions and bars. Most helpers return the new component or object, so a caller
 * can go on adjusting it after the shared defaults are set. Sprites are fetched through Art, and
 * text in the player's language is attached by texts::AddLocalized to a label that starts empty.
 */
#include "scenes/ui_build.h"
#include "platform/engine.h"

namespace farm {

SpriteRef Art(Engine& engine, const std::string& name) {
    return engine.Get<SpriteLibrary>().Get(name);
}

Canvas& MakeCanvas(Engine& engine, std::string name, int sortingOrder) {
    GameObject& object = engine.CreateObject(std::move(name));
    auto& canvas = object.AddComponent<Canvas>();
    canvas.referenceResolution = {1920, 1080};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortingOrder = sortingOrder;
    // The root has no parent object to be placed in, so it takes no UiBox and simply fills.
    object.AddComponent<RectTransform>().Fill();
    return canvas;
}

GameObject& MakeUi(Engine& engine, std::string name, GameObject& parent, const UiBox& box) {
    GameObject& object = engine.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = box.anchorMin;
    rect.anchorMax = box.anchorMax;
    rect.pivot = box.pivot;
    rect.anchoredPosition = box.position;
    // On an axis where the anchors are apart, the size is added to the parent's. TopStrip's width
    // of 0 therefore means as wide as the parent, while its height is the real height.
    rect.sizeDelta = box.size;
    return object;
}

Image& AddImage(GameObject& object, const std::string& spriteName, Color color) {
    auto& image = object.AddComponent<Image>();
    image.sprite = Art(object.engine(), spriteName);
    // Only a sprite with a border is sliced, which keeps its frame undistorted at any size. The
    // null test comes first because a missing sprite is allowed; the image then keeps its default
    // type.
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

GameObject& MakePanel(Engine& engine, std::string name, GameObject& parent, const UiBox& box) {
    GameObject& panel = MakeUi(engine, std::move(name), parent, box);
    AddImage(panel, "panel", palette::kPanel);
    return panel;
}

Text& AddTitle(Engine& engine, GameObject& panel, float height, float inset, float fontSize,
               texts::Translations title) {
    // A height of 70 with an inset of 10 covers the band from 10 to 80 units below the panel's top
    // edge.
    GameObject& object = MakeUi(engine, "Title", panel, UiBox::TopStrip(height, inset));
    Text& text = AddText(object, "", fontSize);
    text.bold = true;
    texts::AddLocalized(object, std::move(title));
    return text;
}

Image& AddPicture(Engine& engine, std::string name, GameObject& parent, const UiBox& box,
                  const std::string& spriteName, Color color) {
    Image& image = AddImage(MakeUi(engine, std::move(name), parent, box), spriteName, color);
    // An icon lying on a button would otherwise catch the tap meant for the button.
    image.raycastTarget = false;
    image.preserveAspect = true;
    return image;
}

Text& AddFigure(Engine& engine, std::string name, GameObject& parent, const UiBox& box,
                float fontSize, Text::Align alignment, Color color) {
    Text& text =
        AddText(MakeUi(engine, std::move(name), parent, box), "", fontSize, alignment, color);
    text.bold = true;
    text.wrap = false;
    return text;
}

Button& MakeButton(Engine& engine, std::string name, GameObject& parent, const UiBox& box) {
    GameObject& object = MakeUi(engine, std::move(name), parent, box);
    // Unlike pictures and bars, this image keeps its raycastTarget setting, since the face is what
    // a tap lands on.
    AddImage(object, "button", palette::kButton);
    return object.AddComponent<Button>();
}

Text& AddCaption(Engine& engine, GameObject& button, const UiBox& box, float fontSize,
                 std::string text, Color color) {
    // The caption is a child with its own box, so it can leave room for an icon, as the voice
    // panel's buttons do.
    Text& caption = AddText(MakeUi(engine, "Caption", button, box), std::move(text), fontSize,
                            Text::Align::Center, color);
    caption.bold = true;
    return caption;
}

Text& AddCaption(Engine& engine, GameObject& button, const UiBox& box, float fontSize,
                 texts::Translations caption, Color color) {
    // The explicit std::string selects the plain-text overload, which builds the label; the
    // translations are then attached to that label's object.
    Text& text = AddCaption(engine, button, box, fontSize, std::string(), color);
    texts::AddLocalized(text.gameObject(), std::move(caption));
    return text;
}

Button& BuildCaptionButton(Engine& engine, std::string name, GameObject& parent, const UiBox& box,
                           float fontSize, texts::Translations caption) {
    Button& button = MakeButton(engine, std::move(name), parent, box);
    AddCaption(engine, button.gameObject(), UiBox::Full(), fontSize, std::move(caption));
    return button;
}

Button& BuildCloseButton(Engine& engine, GameObject& panel) {
    // Anchor and pivot are both the top-right corner, so the 70-unit square lies between 16 and 86
    // units in from the panel's right and top edges.
    Button& button = MakeButton(engine, "CloseButton", panel,
                                UiBox::Pinned({1, 1}, {-16, -16}, kCloseButtonSize));
    AddCaption(engine, button.gameObject(), UiBox::Full(), 40, "X");
    return button;
}

void HideOnClick(Button& button, GameObject& panel) {
    // The handler holds a Ref, not the reference itself, so a tap after the panel is gone does
    // nothing. It is added beside other handlers: the voice panel's close button also cancels the
    // recording session.
    button.onClick.Add([target = Ref<GameObject>(&panel)] {
        if (GameObject* p = target.get()) p->SetActive(false);
    });
}

Image& BuildBar(Engine& engine, std::string name, GameObject& parent, const UiBox& box,
                Color fillColor, Vec2 fillInset) {
    GameObject& bar = MakeUi(engine, std::move(name), parent, box);
    AddImage(bar, "bar_bg").raycastTarget = false;
    // The inset is a size change shared by both sides: {-8, -8} leaves 4 units of track on each
    // side, and a positive value would make the fill larger than its track.
    Image& fill = AddImage(MakeUi(engine, "Fill", bar, UiBox::Stretch({0, 0}, fillInset)),
                           "bar_fill", fillColor);
    fill.raycastTarget = false;
    // Set after AddImage, which picks Sliced for a sprite with a border. fillAmount works only on
    // a Filled image, and the caller raises it from 0.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    return fill;
}

void AddMeterSegments(Engine& engine, GameObject& meter, int count, Vec2 segmentSize, float pitch,
                      std::vector<Ref<Image>>& segments) {
    for (int i = 0; i < count; ++i) {
        // Centres lie half a pitch in from the meter's left edge, then one pitch apart. With the
        // voice panel's pitch of 64 and width of 52, segment 0 is centred at 32 and spans 6 to 58,
        // segment 9 is centred at 608, and neighbours are 12 apart. The meter should be count *
        // pitch wide for the row to fit evenly.
        const float x = pitch * (static_cast<float>(i) + 0.5f);
        GameObject& segment = MakeUi(engine, "Segment" + std::to_string(i), meter,
                                     {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x, 0}, segmentSize});
        Image& image = AddImage(segment, "white");
        image.raycastTarget = false;
        // Appends in left-to-right order without clearing, so a list that already holds segments
        // keeps them in front.
        segments.push_back(&image);
    }
}

}  // namespace farm
