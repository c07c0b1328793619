#include "animals/voice_animal_recorder.h"
#include "animals/voice_record_ui.h"
#include "platform/engine.h"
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
    Button& button =
        MakeButton(engine, name, parent, UiBox::Pinned({0.5f, 0}, {x, kButtonY}, kButtonSize));
    AddPicture(engine, "Icon", button.gameObject(),
               UiBox::Pinned({0, 0.5f}, {16, 0}, {kIconSize, kIconSize}), iconSprite);
    AddCaption(engine, button.gameObject(),
               UiBox::Stretch({kIconSize / 2 + 8, 0}, {-kIconSize - 24, 0}), 30,
               std::move(caption));
    return button;
}

void BuildMeter(Engine& engine, GameObject& panel, VoiceRecordUI& ui) {
    GameObject& meter = MakeUi(
        engine, "Meter", panel,
        UiBox::Pinned({0.5f, 0.5f}, {0, kMeterY}, {kSegmentPitch * kSegmentCount, kSegmentSize.y}));
    AddMeterSegments(engine, meter, kSegmentCount, kSegmentSize, kSegmentPitch, ui.segments);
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

    GameObject& panel = MakePanel(engine, "VoiceRecordPanel", *scene.canvas,
                                  UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kPanelSize));
    auto& ui = panel.AddComponent<VoiceRecordUI>();
    ui.recorder = &recorder;

    AddTitle(engine, panel, kTitleHeight, 10, 44, Title());

    BuildMeter(engine, panel, ui);

    Button& record =
        BuildButton(engine, panel, "RecordButton", -kButtonPitch, "mic", RecordCaption());
    Button& preview = BuildButton(engine, panel, "PreviewButton", 0, "play", ListenCaption());
    // Spans the panel so that its button lines up with the others.
    GameObject& agree = MakeUi(engine, "objectAgree", panel, UiBox::Full());
    Button& confirm =
        BuildButton(engine, agree, "ConfirmButton", kButtonPitch, "check", ConfirmCaption());
    ui.disableWhileRecording = {&record, &preview};
    recorder.objectAgree = &agree;

    // Closing drops an unconfirmed recording, as leaving the recording session should.
    Button& closeButton = BuildCloseButton(engine, panel);
    WireClick(closeButton, recorder, &VoiceAnimalRecorder::CancelOverwriteSession);
    HideOnClick(closeButton, panel);

    WireClick(record, recorder, &VoiceAnimalRecorder::Record);
    WireClick(preview, recorder, &VoiceAnimalRecorder::PlayPreview);
    WireClick(confirm, recorder, &VoiceAnimalRecorder::Confirm);

    // Shown only while a fresh recording exists; the panel opens later, as the shop asks.
    agree.SetActive(false);
    panel.SetActive(false);
}

}  // namespace farm
