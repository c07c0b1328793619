/*
 * Records what listeners hear from the three settings events at the first frame, on later changes
 * and across scene loads. Listener writes each call as a short string into a journal shared by its
 * instances, so one vector shows both the order of the events and how many heard them.
 */
#include "core_fixture.h"

namespace farm::test {
namespace {

/// Follows the three settings the way the game's listeners do: subscribed while enabled.
class Listener : public Component {
  public:
    // The log is borrowed and must outlive the component.
    explicit Listener(std::vector<std::string>* log) : log_(log) {}
    void OnEnable() override {
        Engine& e = engine();
        // The callbacks capture this, so the handles are kept as members and dropped in OnDisable;
        // otherwise a disabled listener would go on writing.
        music_ = GameSettingsUI::MusicChanged(e).Subscribe(
            [this](bool on) { log_->push_back(std::string("music:") + (on ? "on" : "off")); });
        sfx_ = GameSettingsUI::SfxChanged(e).Subscribe(
            [this](bool on) { log_->push_back(std::string("sfx:") + (on ? "on" : "off")); });
        language_ = GameSettingsUI::LanguageChanged(e).Subscribe([this](GameLanguage l) {
            log_->push_back("lang:" + std::to_string(static_cast<int>(l)));
        });
    }
    void OnDisable() override {
        music_.reset();
        sfx_.reset();
        language_.reset();
    }

  private:
    std::vector<std::string>* log_;
    Subscription music_, sfx_, language_;
};

TEST_F(SettingsTest, TheFirstFrameBroadcastsMusicSfxLanguageToEnabledListeners) {
    // The music key is missing and reads as on, and the language comes from the device, "pt",
    // which is 3.
    StoreInt("S.Sfx", 0);
    Launch("pt", [this](Engine& e) {
        e.CreateObject("Early").AddComponent<Listener>(&journal);
        BuildPanel(e);
        e.CreateObject("Late").AddComponent<Listener>(&journal);
        GameObject& asleep = e.CreateObject("Asleep");
        asleep.AddComponent<Listener>(&journal);
        asleep.SetActive(false);
    });
    EXPECT_TRUE(journal.empty());  // nothing is raised while the scene wakes
    Frames(1);
    // Early and Late each add an entry, on either side of the panel in creation order. Both hear
    // one event before the next is raised, and Asleep adds nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"music:on", "music:on", "sfx:off", "sfx:off",
                                                 "lang:3", "lang:3"}));
    Frames(3);
    EXPECT_EQ(journal.size(), 6u);  // once only
}

TEST_F(SettingsTest, AListenerHearsChangesOnlyWhileEnabled) {
    Launch("en", [this](Engine& e) {
        BuildPanel(e);
        e.CreateObject("Listener").AddComponent<Listener>(&journal);
    });
    // Uses up the first-frame broadcast, so the journal then holds only later changes.
    Frames(1);
    journal.clear();
    GameObject& listener = *engine().Find("Listener");
    listener.SetActive(false);
    settings().ToggleMusic();
    // Enabling again does not replay the missed music change.
    listener.SetActive(true);
    settings().ToggleSfx();
    EXPECT_EQ(journal, std::vector<std::string>{"sfx:off"});
}

TEST_F(SettingsTest, TheEventsOutliveSceneLoads) {
    LaunchPanel();
    Event<GameLanguage>* before = &GameSettingsUI::LanguageChanged(engine());
    std::vector<GameLanguage> seen;
    Subscription sub = before->Subscribe([&](GameLanguage l) { seen.push_back(l); });
    engine().RegisterScene("Empty", [](Engine&) {});
    engine().LoadScene("Empty");
    // Brings in a new panel, yet its change must reach the subscription made before either load.
    engine().LoadScene("Test");
    EXPECT_EQ(&GameSettingsUI::LanguageChanged(engine()), before);
    settings().NextLanguage();
    EXPECT_EQ(seen, std::vector<GameLanguage>{GameLanguage::Spanish});
}

}  // namespace
}  // namespace farm::test
