// A start whose very first save fails (a full disk, a read-only or unwritable data folder) shows
// the save failure notice on the status overlay, over the tutorial, and the notice's title and
// message never touch, in any language on any window.
#include <filesystem>
#include <string>

#include "core/localized_label.h"
#include "platform/text_metrics.h"
#include "scene_fixture.h"
#include "ui/save_failure_notice.h"

namespace farm::test {
namespace {

constexpr const char* kError = "Canvas/Status/Check/Error";

class SaveFailureSceneTest : public SceneTest, public ::testing::WithParamInterface<Screen> {
  protected:
    // Where the label's text is drawn: as wide and tall as it measures wrapped in its box,
    // centred in the box.
    Rect TextRect(const std::string& path) {
        const Text& label = component<Text>(path);
        const float scale = engine().FindFirst<Canvas>()->scaleFactor();
        const Rect box = ScreenRect(path);
        const TextExtent e = engine().Get<TextMetrics>().Measure(
            {label.text, label.fontSize, label.bold, box.width / scale, scale});
        const float w = e.width * scale, h = e.height * scale;
        return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
    }
};

TEST_P(SaveFailureSceneTest, AFailingFirstSaveIsShownAndItsTextsDoNotTouch) {
    // A non-empty folder where the temporary file goes refuses every save, for root too.
    std::filesystem::create_directories(dir_.path() / "prefs.json.tmp" / "blocked");
    tutorialDone = false;  // a first start: the tutorial's form is up as well
    Launch();
    Screen screen = GetParam();
    screen.touchScreen = true;
    engine().Get<Screen>() = screen;
    // The write goes on the store's own thread: its outcome is waited for, not raced.
    engine().prefs().FlushAndWait();
    Frames(2);
    ASSERT_TRUE(engine().prefs().IsFailing());
    ASSERT_TRUE(object(kError).activeInHierarchy()) << "the failure is not shown";
    Text& message = component<Text>(std::string(kError) + "/Message");
    EXPECT_NE(message.text.find("could not be saved"), std::string::npos) << message.text;
    // Drawn over everything else on the canvas, the tutorial included.
    const GameObject& status = object("Canvas/Status");
    const GameObject* canvas = status.parent();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->children().back().get(), &status);

    const auto& titles = component<LocalizedLabel>(std::string(kError) + "/Title").text;
    const auto& messages = component<SaveFailureNotice>("Canvas/SaveFailureNotice").message;
    Text& title = component<Text>(std::string(kError) + "/Title");
    const Rect face = ScreenRect(kError);
    const Rect ok = ScreenRect(std::string(kError) + "/OkButton");
    const Rect full{0, 0, float(GetParam().width), float(GetParam().height)};
    EXPECT_TRUE(Inside(face, full));
    const std::pair<const std::string*, const std::string*> languages[] = {
        {&titles.en, &messages.en},
        {&titles.ru, &messages.ru},
        {&titles.es, &messages.es},
        {&titles.pt, &messages.pt}};
    for (const auto& [titleText, messageText] : languages) {
        title.text = *titleText;
        message.text = *messageText;
        SCOPED_TRACE(message.text);
        const Rect t = TextRect(std::string(kError) + "/Title");
        const Rect m = TextRect(std::string(kError) + "/Message");
        // Each text within its own box (so neither spills onto the other) and on the card.
        EXPECT_TRUE(Inside(t, ScreenRect(std::string(kError) + "/Title")));
        EXPECT_TRUE(Inside(m, ScreenRect(std::string(kError) + "/Message")));
        EXPECT_TRUE(Inside(t, face));
        EXPECT_TRUE(Inside(m, face));
        // A clear gap between the title and the message, and between the message and OK.
        EXPECT_GE(t.y - (m.y + m.height), 8.0f * engine().FindFirst<Canvas>()->scaleFactor());
        EXPECT_FALSE(Overlap(m, ok));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SaveFailureSceneTest,
                         ::testing::Values(Screen{1280, 720}, Screen{640, 360}, Screen{2400, 1080},
                                           Screen{1080, 2400}, Screen{360, 640}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace farm::test
