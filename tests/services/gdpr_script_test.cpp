#include <fstream>

#include "backends/local/local_consent.h"
#include "engine/ui_events.h"
#include "platform/ui.h"
#include "services/gdpr_script.h"
#include "services_fixture.h"

namespace farm::test {
namespace {

class GDPRScriptTest : public ServicesTest {
  protected:
    GDPRScript& LaunchConsent(const std::string& lang = "en", bool testDevice = true) {
        Start(lang);
        LocalServicesOptions options;
        options.consentTestDevice = testDevice;
        local_ = &InstallLocalServices(engine(), options);
        GDPRScript& gdpr = engine().CreateObject("Services").AddComponent<GDPRScript>();
        Frames(4);  // update, then the form's load, each a frame later
        return gdpr;
    }
    GameObject* Form() { return engine().Find(ConsentFormPanel::kObjectName); }
    std::string Label(const char* path) {
        GameObject* o = engine().Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + std::string(path) + ">";
    }
    void Click(const char* path) {
        GameObject* o = engine().Find(path);
        ASSERT_NE(o, nullptr) << path;
        Button* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        b->onClick.Raise();
        Frames(3);
    }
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
        std::filesystem::remove_all(dir_.path() / "consent");
        GDPRScript& gdpr = LaunchConsent(c.lang);
        EXPECT_TRUE(gdpr.hasForm());
        ASSERT_EQ(engine().Require<ServiceSdks>().consent->GetConsentStatus(),
                  ConsentStatus::Required);
        ASSERT_NE(Form(), nullptr);
        EXPECT_EQ(Label("ConsentForm/Panel/AcceptButton/Label"), c.accept);
        EXPECT_EQ(Label("ConsentForm/Panel/DeclineButton/Label"), c.decline);
        Click((std::string("ConsentForm/Panel/") + c.button).c_str());
        EXPECT_EQ(Form(), nullptr);
        EXPECT_EQ(engine().Require<ServiceSdks>().consent->GetConsentStatus(),
                  ConsentStatus::Obtained);
        EXPECT_EQ(KeptStatus()["status"], "Obtained");
        EXPECT_EQ(KeptStatus()["accepted"], c.accepted);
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

TEST_F(GDPRScriptTest, ADamagedAnswerIsToldOnceAndAskedAgain) {
    for (const char* damaged : {"not json", "{\"status\": 3}", "{\"status\": \"Maybe\"}", "[]"}) {
        SCOPED_TRACE(damaged);
        std::filesystem::create_directories(LocalConsent::StatusFile(dir_.path()).parent_path());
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
