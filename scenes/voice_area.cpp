#include "animals/voice_animal_recorder.h"
#include "animals/voice_record_ui.h"
#include "scenes/areas.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"

namespace farm {

namespace {

// A centred panel: the title on top, the meter's ten segments across the middle, and the
// record, preview and confirm buttons along the bottom.
constexpr Vec2 kPanelSize{820, 580};  // room for the name input under the title
constexpr float kTitleHeight = 70;
constexpr int kSegmentCount = 10;
constexpr Vec2 kSegmentSize{52, 120};
constexpr float kSegmentPitch = 64;
constexpr float kMeterY = 40;
constexpr Vec2 kButtonSize{250, 110};
constexpr float kButtonPitch = 265;
constexpr float kButtonY = 40;
constexpr float kIconSize = 64;
constexpr Vec2 kCloseSize{70, 70};

texts::Translations Title() {
    return {"Record a voice", "Запиши голос", "Graba una voz", "Grave uma voz"};
}
texts::Translations RecordCaption() {
    return {"Record", "Запись", "Grabar", "Gravar"};
}
texts::Translations ListenCaption() {
    return {"Listen", "Слушать", "Escuchar", "Ouvir"};
}
texts::Translations ConfirmCaption() {
    return {"Confirm", "Готово", "Confirmar", "Confirmar"};
}

/// A button with an icon on its left and a caption, on the panel's bottom row.
Button& BuildButton(Engine& engine, GameObject& parent, const char* name, float x,
                    const char* iconSprite, texts::Translations caption) {
    GameObject& object =
        MakeUi(engine, name, parent, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, kButtonY}, kButtonSize});
    AddImage(object, "button", palette::kButton);
    Button& button = object.AddComponent<Button>();

    GameObject& icon =
        MakeUi(engine, "Icon", object, UiBox::Pinned({0, 0.5f}, {16, 0}, {kIconSize, kIconSize}));
    Image& iconImage = AddImage(icon, iconSprite);
    iconImage.raycastTarget = false;
    iconImage.preserveAspect = true;

    GameObject& label =
        MakeUi(engine, "Caption", object,
               {{0, 0}, {1, 1}, {0.5f, 0.5f}, {kIconSize / 2 + 8, 0}, {-kIconSize - 24, 0}});
    AddText(label, "", 30, Text::Align::Center, palette::kPanel).bold = true;
    texts::AddLocalized(label, std::move(caption));
    return button;
}

void BuildMeter(Engine& engine, GameObject& panel, VoiceRecordUI& ui) {
    GameObject& meter = MakeUi(
        engine, "Meter", panel,
        UiBox::Pinned({0.5f, 0.5f}, {0, kMeterY}, {kSegmentPitch * kSegmentCount, kSegmentSize.y}));
    for (int i = 0; i < kSegmentCount; ++i) {
        const float x = kSegmentPitch * (static_cast<float>(i) + 0.5f);
        GameObject& segment = MakeUi(engine, "Segment" + std::to_string(i), meter,
                                     {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x, 0}, kSegmentSize});
        Image& image = AddImage(segment, "white");
        image.raycastTarget = false;
        ui.segments.push_back(&image);
    }
}

}  // namespace

void BuildVoiceArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    if (!scene.canvas) {
        engine.log().Error("MainScene: the voice recording panel needs the canvas; not built.");
        return;
    }

    GameObject& recorderObject = engine.CreateObject("VoiceRecorder");
    AudioSource& source = recorderObject.AddComponent<AudioSource>();
    source.ducksOthers = true;  // the preview of a recording, like the animals' voices
    auto& recorder = recorderObject.AddComponent<VoiceAnimalRecorder>();
    recorder.audioSource = &source;

    GameObject& panel = MakeUi(engine, "VoiceRecordPanel", *scene.canvas,
                               UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kPanelSize));
    AddImage(panel, "panel", palette::kPanel);
    auto& ui = panel.AddComponent<VoiceRecordUI>();
    ui.recorder = &recorder;

    GameObject& title = MakeUi(engine, "Title", panel, UiBox::TopStrip(kTitleHeight, 10));
    AddText(title, "", 44).bold = true;
    texts::AddLocalized(title, Title());

    BuildMeter(engine, panel, ui);

    Button& record =
        BuildButton(engine, panel, "RecordButton", -kButtonPitch, "mic", RecordCaption());
    Button& preview = BuildButton(engine, panel, "PreviewButton", 0, "play", ListenCaption());
    // Spans the panel so that its button lines up with the others.
    GameObject& agree =
        MakeUi(engine, "objectAgree", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Button& confirm =
        BuildButton(engine, agree, "ConfirmButton", kButtonPitch, "check", ConfirmCaption());
    ui.disableWhileRecording = {&record, &preview};
    recorder.objectAgree = &agree;

    // Closing drops an unconfirmed recording, as leaving the recording session should.
    GameObject& close =
        MakeUi(engine, "CloseButton", panel, UiBox::Pinned({1, 1}, {-16, -16}, kCloseSize));
    AddImage(close, "button", palette::kButton);
    GameObject& cross =
        MakeUi(engine, "Caption", close, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    AddText(cross, "X", 40, Text::Align::Center, palette::kPanel).bold = true;
    Button& closeButton = close.AddComponent<Button>();
    WireClick(closeButton, recorder, &VoiceAnimalRecorder::CancelOverwriteSession);
    closeButton.onClick.Add([target = Ref<GameObject>(&panel)] {
        if (GameObject* p = target.get()) p->SetActive(false);
    });

    WireClick(record, recorder, &VoiceAnimalRecorder::Record);
    WireClick(preview, recorder, &VoiceAnimalRecorder::PlayPreview);
    WireClick(confirm, recorder, &VoiceAnimalRecorder::Confirm);

    // Shown only while a fresh recording exists; the panel opens later, as the shop asks.
    agree.SetActive(false);
    panel.SetActive(false);
}

}  // namespace farm
