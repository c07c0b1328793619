/*
 * Runs the consent question from start-up to the kept answer: GDPRScript asks the installed
 * consent SDK, the form appears as objects in the engine, a button is pressed, and the result is
 * read back from the status, the log and the file on disk. The services and the form's look have
 * to be installed before the GDPRScript component is added, and frames must then pass before a
 * form can be expected. The data folder outlives a restart within a test, which lets a second
 * start find the first one's answer. Tests that loop over cases therefore reset or overwrite that
 * answer themselves.
 */
#include <fstream>

#include "backends/local/local_consent.h"
#include "effects/button_script.h"
#include "engine/ui_events.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/consent_form.h"
#include "services/gdpr_script.h"
#include "services_fixture.h"
#include "ui/palette.h"

namespace farm::test {
namespace {

class GDPRScriptTest : public ServicesTest {
  protected:
    // Starts the engine in the given language, installs the services and adds the script last, so
    // that the script finds the SDK and the look on its first frame. Each call is a new start over
    // the same data folder; a reference from an earlier call should not be used after the next
    // one.
    GDPRScript& LaunchConsent(const std::string& lang = "en", bool testDevice = true,
                              bool withLook = true) {
        Start(lang);
        LocalServicesOptions options;
        options.consentTestDevice = testDevice;
        local_ = &InstallLocalServices(engine(), options);
        if (withLook) InstallConsentFormLook(engine());
        GDPRScript& gdpr = engine().CreateObject("Services").AddComponent<GDPRScript>();
        Frames(4);  // update, then the form's load, each a frame later
        return gdpr;
    }
    GameObject* Form() { return engine().Find(ConsentFormPanel::kObjectName); }
    // A missing object or Text gives a string holding the path, so a comparison fails with a
    // readable message instead of following a null pointer.
    std::string Label(const char* path) {
        GameObject* o = engine().Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + std::string(path) + ">";
    }
    // Raises the button's own event rather than simulating a pointer, then runs frames so that the
    // form can close. A failed ASSERT leaves only this method; the calling test goes on.
    void Click(const char* path) {
        GameObject* o = engine().Find(path);
        ASSERT_NE(o, nullptr) << path;
        Button* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        b->onClick.Raise();
        Frames(3);
    }
    // Reads the file anew at each call. Text that does not parse gives a null Json, which then
    // fails the caller's comparison.
    Json KeptStatus() {
        std::ifstream in(LocalConsent::StatusFile(dir_.path()));
        std::string text((std::istreambuf_iterator<char>(in)), {});
        Json j;
        return TryParseJson(text, j) ? j : Json();
    }
};

TEST_F(GDPRScriptTest, AFirstStartIsAskedInTheDeviceLanguageAndTheAnswerIsKept) {
    struct Case {
        const char* lang;
        const char* accept;
        const char* decline;
        const char* button;  ///< the one pressed
        bool accepted;
    };
    const Case cases[] = {
        {"en", "Accept", "Decline", "AcceptButton", true},
        {"ru", "Принять", "Отклонить", "DeclineButton", false},
        {"es", "Aceptar", "Rechazar", "AcceptButton", true},
        {"pt", "Aceitar", "Recusar", "DeclineButton", false},
        {"de", "Accept", "Decline", "AcceptButton", true},  // other languages read English
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Forgets the answer kept by the previous case; otherwise the next language would start as
        // Obtained and show no form.
        std::filesystem::remove_all(dir_.path() / "consent");
        GDPRScript& gdpr = LaunchConsent(c.lang);
        EXPECT_TRUE(gdpr.hasForm());
        // Showing the form does not change the status: it stays Required until a button is
        // pressed.
        ASSERT_EQ(engine().Require<ServiceSdks>().consent->GetConsentStatus(),
                  ConsentStatus::Required);
        ASSERT_NE(Form(), nullptr);
        EXPECT_EQ(Label("ConsentForm/Panel/AcceptButton/Label"), c.accept);
        EXPECT_EQ(Label("ConsentForm/Panel/DeclineButton/Label"), c.decline);
        Click((std::string("ConsentForm/Panel/") + c.button).c_str());
        EXPECT_EQ(Form(), nullptr);
        // Declining also ends in Obtained. The status says that the question was answered, and the
        // separate "accepted" value says how.
        EXPECT_EQ(engine().Require<ServiceSdks>().consent->GetConsentStatus(),
                  ConsentStatus::Obtained);
        EXPECT_EQ(KeptStatus()["status"], "Obtained");
        EXPECT_EQ(KeptStatus()["accepted"], c.accepted);
        // The count is per start: "es" accepts after "en" already did, and still expects exactly
        // 1.
        EXPECT_EQ(Count(LogLevel::Info, c.accepted ? "[LocalConsent] Consent accepted."
                                                   : "[LocalConsent] Consent declined."),
                  1);
        // A fresh form is ready after the close and is not shown again.
        Frames(3);
        EXPECT_TRUE(gdpr.hasForm());
        EXPECT_EQ(Form(), nullptr);

        // The next start keeps the answer: no form.
        LaunchConsent(c.lang);
        EXPECT_EQ(engine().Require<ServiceSdks>().consent->GetConsentStatus(),
                  ConsentStatus::Obtained);
        EXPECT_EQ(Form(), nullptr);
        EXPECT_EQ(Count(LogLevel::Error, ""), 0);
    }
}

// Turns two opposite corners into a position and a size: corners (10, 20) and (110, 60) give {10,
// 20, 100, 40}. The object must have a RectTransform, as the pointer is not checked.
Rect ScreenRectOf(GameObject& object) {
    auto c = object.GetComponent<RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// Allows half a pixel on each side for rounding in the layout: against a screen starting at 0, an
// x of -0.4 passes and -0.6 does not.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The comparisons are strict, so rectangles that only touch do not overlap: one ending at x = 100
// and one starting at 100 are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(GDPRScriptTest, TheFormWearsTheGamesFramesAndFitsEveryWindow) {
    // Three landscape and three portrait windows, from small to large, so that the layout is tried
    // along both axes.
    const Screen windows[] = {{1280, 720},  {2400, 1080}, {640, 360},
                              {1080, 2400}, {600, 1000},  {360, 640}};
    for (const Screen& window : windows) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        std::filesystem::remove_all(dir_.path() / "consent");
        // The steps of LaunchConsent are written out here because the sprites and the window size
        // have to be in place before the form is built.
        Start();
        // The game's rounded frames, as the art draws them: a border to keep at its size.
        for (const char* name : {"panel", "button"}) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = name;
            // With a border of 24 on each side, a 96 pixel sprite keeps a middle of 48 to stretch
            // when it is drawn sliced.
            sprite->width = sprite->height = 96;
            sprite->border = {24, 24, 24, 24};
            engine().Get<SpriteLibrary>().Put(sprite);
        }
        engine().Get<Screen>() = window;
        LocalServicesOptions options;
        options.consentTestDevice = true;
        local_ = &InstallLocalServices(engine(), options);
        InstallConsentFormLook(engine());
        engine().CreateObject("Services").AddComponent<GDPRScript>();
        Frames(4);
        ASSERT_NE(Form(), nullptr);
        Frames(1);  // the form's layout follows the window

        GameObject& panel = *engine().Find("ConsentForm/Panel");
        const Image& frame = *panel.GetComponent<Image>();
        // An ASSERT, because the next line reads through the pointer.
        ASSERT_NE(frame.sprite, nullptr);
        EXPECT_EQ(frame.sprite->name, "panel");
        EXPECT_EQ(frame.type, Image::Type::Sliced);
        EXPECT_EQ(frame.color, palette::kPanel);
        EXPECT_EQ(engine().Find("ConsentForm/Panel/Title/Label")->GetComponent<Text>()->color,
                  palette::kText);

        const Rect screen{0, 0, float(window.width), float(window.height)};
        const Rect box = ScreenRectOf(panel);
        EXPECT_TRUE(Within(box, screen)) << "the panel stays on the screen";
        const Rect body = ScreenRectOf(*engine().Find("ConsentForm/Panel/Body"));
        EXPECT_TRUE(Within(ScreenRectOf(*engine().Find("ConsentForm/Panel/Title")), box));
        EXPECT_TRUE(Within(body, box));
        // Holds the buttons already measured. Each new one is compared with those before it, so a
        // pair is checked once and a button never against itself.
        std::vector<Rect> buttons;
        for (const char* name : {"AcceptButton", "DeclineButton"}) {
            GameObject& button = *engine().Find(std::string("ConsentForm/Panel/") + name);
            const Image& look = *button.GetComponent<Image>();
            ASSERT_NE(look.sprite, nullptr) << name;
            EXPECT_EQ(look.sprite->name, "button") << name;
            EXPECT_EQ(look.type, Image::Type::Sliced) << name;
            EXPECT_EQ(look.color, palette::kButton) << name;
            EXPECT_EQ(button.Find("Label")->GetComponent<Text>()->color, palette::kPanel) << name;
            EXPECT_NE(button.GetComponent<ButtonScript>(), nullptr)
                << name << " shrinks when pressed";
            const Rect r = ScreenRectOf(button);
            EXPECT_TRUE(Within(r, box)) << name;
            EXPECT_FALSE(Overlap(r, body)) << name;
            for (const Rect& other : buttons) EXPECT_FALSE(Overlap(r, other)) << name;
            buttons.push_back(r);
        }
    }
}

TEST_F(GDPRScriptTest, ADamagedAnswerIsToldOnceAndAskedAgain) {
    // Four kinds of damage: text that is no JSON, a status of the wrong type, a status name that
    // is not known, and an array in place of the object.
    for (const char* damaged : {"not json", "{\"status\": 3}", "{\"status\": \"Maybe\"}", "[]"}) {
        SCOPED_TRACE(damaged);
        // An output stream creates no folders, so the parent has to exist before the file is
        // written.
        std::filesystem::create_directories(LocalConsent::StatusFile(dir_.path()).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the launch reads it. Truncating replaces what the previous pass left.
        std::ofstream(LocalConsent::StatusFile(dir_.path()), std::ios::trunc) << damaged;
        LaunchConsent();
        EXPECT_EQ(Count(LogLevel::Warning, "The kept consent status is damaged"), 1);
        EXPECT_NE(Form(), nullptr);
    }
}

TEST_F(GDPRScriptTest, OutsideATestDeviceConsentIsNotRequiredAndNoFormLoads) {
    GDPRScript& gdpr = LaunchConsent("en", /*testDevice=*/false);
    EXPECT_EQ(engine().Require<ServiceSdks>().consent->GetConsentStatus(),
              ConsentStatus::NotRequired);
    EXPECT_FALSE(gdpr.hasForm());
    EXPECT_EQ(Form(), nullptr);
    // Nobody was asked, so no answer may be kept.
    EXPECT_FALSE(std::filesystem::exists(LocalConsent::StatusFile(dir_.path())));
}

TEST_F(GDPRScriptTest, WithoutTheGamesLookNoFormIsDrawnAndTheQuestionStaysOpen) {
    LaunchConsent("en", /*testDevice=*/true, /*withLook=*/false);
    // Extra frames give a repeated attempt time to show; the counts of 1 below would then fail.
    Frames(3);
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(Count(LogLevel::Warning, "[LocalConsent] The game draws no consent form."), 1);
    EXPECT_EQ(Count(LogLevel::Error, "[GDPR] Consent form failed"), 1);
    EXPECT_EQ(engine().Require<ServiceSdks>().consent->GetConsentStatus(), ConsentStatus::Required);
    // With no file written, a later start has no answer to find and can ask again.
    EXPECT_FALSE(std::filesystem::exists(LocalConsent::StatusFile(dir_.path())));
}

TEST_F(GDPRScriptTest, WithoutAConsentSdkOneErrorAndNothingElse) {
    Start();
    engine().Get<ServiceSdks>();  // a build without any SDK
    GDPRScript& gdpr = engine().CreateObject("Services").AddComponent<GDPRScript>();
    Frames(3);
    EXPECT_FALSE(gdpr.hasForm());
    EXPECT_EQ(Count(LogLevel::Error, "[GDPR] No consent SDK in this build."), 1);
}

}  // namespace
}  // namespace farm::test
