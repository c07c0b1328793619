// The segmented level meter and the buttons disabled while recording.
#include <cmath>

#include "animals/voice_record_ui.h"
#include "tests/animals/recorder_fixture.h"

namespace farm::test {
namespace {

// Checks how the recorder's level becomes lit segments, colours and button states. The fixture
// builds a panel with ten images and two buttons by hand, feeds a constant level to the microphone
// and lets frames run, in which the panel reads the recorder and repaints. Most tests set
// smoothSpeed to 0 so that the shown level equals its target at once. Three alphas tell the
// segment states apart: 1 for lit, 0.15 for unlit while recording and 0.25 when idle.
class RecordUiTest : public RecorderTest {
  protected:
    RecordUiTest() {
        // Made after the recorder, so it reads each frame's fresh meter values.
        GameObject& panel = engine().CreateObject("VoiceRecordPanel");
        ui = &panel.AddComponent<VoiceRecordUI>();
        ui->recorder = recorder;
        for (int i = 0; i < 10; ++i) {
            Image& image =
                engine().CreateObject("Segment" + std::to_string(i), &panel).AddComponent<Image>();
            // Images start disabled so the tests can see whether the panel enabled them.
            image.SetEnabled(false);
            ui->segments.push_back(&image);
        }
        for (const char* name : {"RecordButton", "PreviewButton"}) {
            Button& button = engine().CreateObject(name, &panel).AddComponent<Button>();
            ui->disableWhileRecording.push_back(&button);
        }
    }
    /// Records a constant level: Rms01 is then exactly `level`.
    void RecordConstant(float level) {
        // The level must stay below 1, since 1 × 32768 does not fit int16_t. Levels such as 0.25
        // (8192) survive the trip to 16 bits and back exactly, which allows exact comparisons.
        FeedWav(std::vector<int16_t>(16000 * 4, static_cast<int16_t>(level * 32768)));
        recorder->Record();
    }
    int LitCount() {
        int lit = 0;
        // Counts by alpha alone; the comparison adds 1 for a lit segment and 0 for others.
        for (const Ref<Image>& s : ui->segments) lit += s->color.a == 1;
        return lit;
    }
    Image& Segment(int i) { return *ui->segments[static_cast<size_t>(i)]; }

    VoiceRecordUI* ui = nullptr;
};

TEST_F(RecordUiTest, LitSegmentsRoundHalvesToEven) {
    ui->useDb = false;
    ui->rmsBoost = 1;
    ui->smoothSpeed = 0;
    struct Case {
        float level;
        int lit;
    };
    // Ten segments times the level: 2.5 goes to 2 and 7.5 to 8, the even neighbours, while 5 is
    // exact and 1.25 rounds down to 1.
    for (const Case& c : {Case{0.25f, 2}, Case{0.75f, 8}, Case{0.5f, 5}, Case{0.125f, 1}}) {
        // Record is ignored while a recording runs, so each case first ends the previous one by
        // disabling the recorder.
        recorder->SetEnabled(false);
        recorder->SetEnabled(true);
        RecordConstant(c.level);
        Frames(5);
        EXPECT_FLOAT_EQ(ui->shownLevel(), c.level);
        EXPECT_EQ(LitCount(), c.lit) << "level " << c.level;
    }
}

TEST_F(RecordUiTest, LitSegmentsGoFromRedToGreenAndTheRestUseTheEmptyAlpha) {
    ui->useDb = false;
    ui->rmsBoost = 4;  // 0.25 fills the meter
    ui->smoothSpeed = 0;
    ui->idleTint = {0.2f, 0.3f, 0.4f, 0.9f};
    RecordConstant(0.125f);  // half: 5 lit
    Frames(5);
    for (int i = 0; i < 10; ++i) {
        const Image& s = Segment(i);
        EXPECT_TRUE(s.enabled()) << i;
        // Dividing by 9 puts pure red on segment 0 and pure green on segment 9; segment 4 gets
        // about 0.56 red and 0.44 green.
        const float t = i / 9.0f;
        // Unlit segments take only the colour of idleTint; its alpha of 0.9 is replaced by 0.15.
        const Color want = i < 5 ? Color{1 - t, t, 0, 1} : Color{0.2f, 0.3f, 0.4f, 0.15f};
        EXPECT_FLOAT_EQ(s.color.r, want.r) << i;
        EXPECT_FLOAT_EQ(s.color.g, want.g) << i;
        EXPECT_FLOAT_EQ(s.color.b, want.b) << i;
        EXPECT_FLOAT_EQ(s.color.a, want.a) << i;
    }
    EXPECT_EQ(Segment(0).color, (Color{1, 0, 0, 1}));
}

TEST_F(RecordUiTest, TheFullMeterEndsGreen) {
    ui->useDb = false;
    ui->smoothSpeed = 0;
    RecordConstant(0.5f);  // × 3 clamps to 1
    Frames(5);
    EXPECT_EQ(LitCount(), 10);
    EXPECT_EQ(Segment(9).color, (Color{0, 1, 0, 1}));
}

TEST_F(RecordUiTest, DecibelsMapMinDbToMaxDb) {
    ui->smoothSpeed = 0;
    RecordConstant(0.25f);  // -12.04 dB: (45 - 12.04) / 37 = 0.89
    Frames(5);
    EXPECT_NEAR(ui->shownLevel(), (20 * std::log10(0.25f) + 45) / 37, 1e-5);
    // 0.89 × 10 = 8.9, which rounds to nine segments.
    EXPECT_EQ(LitCount(), 9);

    // Equal bounds make the range zero, so the mapping must not divide by it.
    ui->minDb = ui->maxDb = -10;
    Frames(1);
    EXPECT_EQ(ui->shownLevel(), 0) << "equal bounds show nothing";
    EXPECT_EQ(LitCount(), 0);
}

TEST_F(RecordUiTest, IdleSegmentsUseTheIdleAlphaAndButtonsFollowTheRecording) {
    ui->idleTint = {0.5f, 0.6f, 0.7f, 0.1f};
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Segment(i).enabled());
        EXPECT_EQ(Segment(i).color, (Color{0.5f, 0.6f, 0.7f, 0.25f})) << i;
    }
    for (const Ref<Button>& b : ui->disableWhileRecording) EXPECT_TRUE(b->interactable);

    RecordConstant(0.5f);
    Frames(1);
    for (const Ref<Button>& b : ui->disableWhileRecording) EXPECT_FALSE(b->interactable);
    // One eased frame shows about 0.21 of the full level, enough to light two segments.
    EXPECT_GT(LitCount(), 0);

    Frames(190);
    ASSERT_FALSE(recorder->IsRecording());
    for (const Ref<Button>& b : ui->disableWhileRecording) EXPECT_TRUE(b->interactable);
    // Smoothing is on here, so a level that eased down would still be above 0 shortly after the
    // stop.
    EXPECT_EQ(ui->shownLevel(), 0) << "the meter drops at once";
    EXPECT_EQ(LitCount(), 0);
    EXPECT_EQ(Segment(3).color.a, 0.25f);
}

TEST_F(RecordUiTest, TheShownLevelEasesTowardTheTarget) {
    ui->useDb = false;
    ui->rmsBoost = 1;
    RecordConstant(0.5f);
    // The share of the remaining gap closed in one 1/60-second frame at speed 14, about 0.208. The
    // shown level goes 0, 0.104, 0.186 on its way to 0.5.
    const float k = 1 - std::exp(-14.0f / 60.0f);
    Frames(1);
    EXPECT_NEAR(ui->shownLevel(), 0.5f * k, 1e-5);
    Frames(1);
    EXPECT_NEAR(ui->shownLevel(), 0.5f * k + (0.5f - 0.5f * k) * k, 1e-5);
    Frames(60);
    EXPECT_NEAR(ui->shownLevel(), 0.5f, 1e-4);
}

TEST_F(RecordUiTest, WithoutARecorderNothingChanges) {
    ui->recorder = nullptr;
    // An odd colour on a disabled image reveals either kind of change: a repaint or an enable.
    Segment(4).color = {0.1f, 0.1f, 0.1f, 0.1f};
    Frames(2);
    EXPECT_FALSE(Segment(4).enabled());
    EXPECT_EQ(Segment(4).color, (Color{0.1f, 0.1f, 0.1f, 0.1f}));
}

TEST_F(RecordUiTest, OneSegmentIsGreenWhenLit) {
    ui->segments.resize(1);
    ui->useDb = false;
    ui->smoothSpeed = 0;
    RecordConstant(0.5f);
    Frames(3);
    // With a single segment the red-to-green step would be 0 / 0; the end colour, green, is
    // expected instead.
    EXPECT_EQ(Segment(0).color, (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace farm::test
