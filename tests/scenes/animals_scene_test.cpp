// The animal shop, the animals' spawn points and templates, and the UI shell as the main scene
// builds them.
#include <set>

#include "animals/animal_purchase_system.h"
#include "animals/base_animals.h"
#include "animals/voice_animal_passive_income_runner.h"
#include "animals/voice_animal_spawn_manager.h"
#include "animals/voice_animal_speaker.h"
#include "platform/audio.h"
#include "scene_fixture.h"
#include "scenes/farm_layout.h"
#include "ui/error_ui.h"
#include "ui/floating_fade_spawner.h"
#include "ui/global_sfx_mute_panels.h"
#include "ui/notice_ui.h"
#include "ui/panel_switcher.h"
#include "world/interactable_2d.h"

namespace farm::test {
namespace {

// These paths are used whole and as prefixes: tests append child names such as "/BuyButton" or
// "/Info", so a renamed scene object must be renamed here too.
constexpr const char* kShopPanel = "Canvas/AnimalShopPanel";
constexpr const char* kCard = "Canvas/AnimalShopPanel/Select/Card";
constexpr const char* kRecordPanel = "Canvas/VoiceRecordPanel";

// Reaches the built scene through component lookups by object path, so these tests also pin the
// names "AnimalShop" and "AnimalSpawnManager".
class AnimalsSceneTest : public SceneTest {
  protected:
    AnimalPurchaseSystem& shop() { return component<AnimalPurchaseSystem>("AnimalShop"); }
    VoiceAnimalSpawnManager& manager() {
        return component<VoiceAnimalSpawnManager>("AnimalSpawnManager");
    }
    // Asks for the state in the hierarchy, so a child whose own flag is on still counts as
    // inactive while a parent panel is hidden.
    bool Active(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string Label(const std::string& path) { return component<Text>(path).text; }
    static std::shared_ptr<AudioClip> Clip() {
        auto clip = AudioClip::Create("voice", 1600, 1, 16000);
        std::vector<float> loud(1600, 0.3f);
        clip->SetData(loud, 0);
        return clip;
    }
};

// The position in the catalogue must equal the value of the animal's type, because other code and
// tests address animals by that index.
TEST_F(AnimalsSceneTest, TheCatalogueHasEveryKindWithItsPictureNameAndDescriptionInFourLanguages) {
    Launch("en", true);
    // Stops the test on a wrong size, since the loop below indexes entries 0 to 14 without
    // checking bounds.
    ASSERT_EQ(shop().animals.size(), 15u);
    std::set<std::string> names;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        // Entries are optional; an empty one has to end the test here, before the next line
        // dereferences it.
        ASSERT_TRUE(shop().animals[i].has_value());
        const AnimalPurchaseSystem::AnimalData& a = *shop().animals[i];
        EXPECT_EQ(static_cast<int>(a.voiceAnimalType), i);
        ASSERT_TRUE(a.avatar);
        EXPECT_EQ(a.avatar->name, sprite_names::Animal(i));
        EXPECT_FALSE(a.animalName.empty());
        // A set drops duplicates, so the size check after the loop fails if two kinds share a
        // name.
        names.insert(a.animalName);
        for (const std::string* text : {&a.animalDescription.en, &a.animalDescription.ru,
                                        &a.animalDescription.es, &a.animalDescription.pt})
            EXPECT_FALSE(text->empty());
        EXPECT_GT(a.moneyPerTick, 0);
        EXPECT_GT(a.incomeIntervalSeconds, 0);
        EXPECT_TRUE(a.imagePersonalAnimal);
    }
    EXPECT_EQ(names.size(), 15u);
}

// Walks the catalogue of a fresh game and sorts what it finds into owned, unlockable by video and
// free to buy, then carries the free purchase as far as the recording panel.
TEST_F(AnimalsSceneTest, ANewPlayerOwnsOneAnimalCanBuyAnotherWithAnEmptyWalletAndAThirdHasAVideo) {
    Launch("en", true);
    // -1 means that no free animal has been found yet; it is no valid index, so it is asserted
    // away before ShowAnimal uses it.
    int owned = 0, video = 0, affordable = -1;
    for (int i = 0; i < 15; ++i) {
        const auto& a = *shop().animals[i];
        // The bool adds 0 or 1, which makes this a count of unlocked animals.
        owned += shop().IsUnlocked(i);
        video += a.unlockForRewardAd && !shop().IsUnlocked(i);
        // The last condition keeps the first match: once an index is stored, later free animals
        // leave it alone. Both prices must be zero or less, and an animal unlocked by video does
        // not count.
        if (!shop().IsUnlocked(i) && !a.unlockForRewardAd && a.moneyPrice <= 0 &&
            a.wheatPrice <= 0 && affordable < 0)
            affordable = i;
    }
    EXPECT_GE(owned, 1);
    EXPECT_GE(video, 1);
    ASSERT_GE(affordable, 0);
    // With no money in the wallet, the click below can get through only because both prices of the
    // chosen animal are zero.
    EXPECT_EQ(component<CurrencyStorage>("Wallet").Money(), 0);
    component<Interactable2D>("World/Shop").Interact();
    shop().ShowAnimal(affordable);
    Click(std::string(kCard) + "/BuyButton");
    // Buying does not finish on the click: the purchase stays pending for the chosen index while
    // the recording panel is open.
    EXPECT_TRUE(shop().HasPendingPurchase());
    EXPECT_EQ(shop().PendingIndex(), affordable);
    EXPECT_TRUE(Active(kRecordPanel));
}

// Compares the number of handlers on each button with a fixed figure, so a handler lost or
// attached twice shows up. Wiring a new one on purpose means raising its number here.
TEST_F(AnimalsSceneTest, EveryShopAndOverlayButtonIsWiredWithoutAnError) {
    Launch("en", true);
    const std::pair<const char*, size_t> buttons[] = {
        {"Canvas/AnimalShopPanel/CloseButton", 1},
        {"Canvas/AnimalShopPanel/InfoButton", 1},
        {"Canvas/AnimalShopPanel/Info/BackButton", 1},
        {"Canvas/AnimalShopPanel/Select/Card/BuyButton", 1},
        // Selects in the shop, shows the picture on the recording panel and tells the tutorial
        // that an animal was chosen (its spotlight on the buy button).
        {"Canvas/AnimalShopPanel/Select/Catalogue/Dog", 3},
        {"Canvas/AnimalShopPanel/Select/Catalogue/Elk", 3},
        {"Canvas/AnimalShopPanel/Select/Catalogue/Fox/Rerecord", 1},
        // Drops the recording, hides the panel, goes back to the shop.
        {"Canvas/VoiceRecordPanel/CloseButton", 3},
        {"Canvas/Status/Check/Error/OkButton", 1},
        {"Canvas/Status/Check/Congratulation/OkButton", 1},
        {"Canvas/Status/Check/Update/OkButton", 1},
    };
    for (const auto& [path, handlers] : buttons) EXPECT_EQ(ClickActions(path), handlers) << path;
    // Checked last, so that it covers the launch as well as the lookups above.
    EXPECT_FALSE(AnyError());
}

// Follows one path through the panels: shop, its info page and back, the recording panel, the
// catalogue again, then closed. Each step starts from the state the previous one left, so their
// order matters.
TEST_F(AnimalsSceneTest, TheShopOpensOnItsCatalogueAndGroupThreeIsTheRecordingPanel) {
    Launch("en", true);
    EXPECT_FALSE(Active(kShopPanel));
    component<Interactable2D>("World/Shop").Interact();
    EXPECT_TRUE(Active(std::string(kShopPanel) + "/Select"));
    EXPECT_FALSE(Active(std::string(kShopPanel) + "/Info"));
    Click(std::string(kShopPanel) + "/InfoButton");
    EXPECT_TRUE(Active(std::string(kShopPanel) + "/Info"));
    EXPECT_FALSE(Active(std::string(kShopPanel) + "/Select"));
    Click(std::string(kShopPanel) + "/Info/BackButton");
    EXPECT_TRUE(Active(std::string(kShopPanel) + "/Select"));

    auto& switcher = component<PanelSwitcher>("Panels");
    // Opens the group directly, without a purchase, to show that the group number alone brings up
    // the recording panel and hides the shop.
    switcher.ShowGroup(AnimalPurchaseSystem::RecordPanelGroup);
    EXPECT_TRUE(Active(kRecordPanel));
    EXPECT_FALSE(Active(kShopPanel));
    // Closing the recording panel goes back to the catalogue.
    Click(std::string(kRecordPanel) + "/CloseButton");
    EXPECT_FALSE(Active(kRecordPanel));
    EXPECT_TRUE(Active(std::string(kShopPanel) + "/Select"));
    Click(std::string(kShopPanel) + "/CloseButton");
    EXPECT_FALSE(Active(kShopPanel));
}

TEST_F(AnimalsSceneTest, ACatalogueCellSelectsItsAnimalAndTheCardShowsItsPricesAndIncome) {
    Launch("en", true);
    component<Interactable2D>("World/Shop").Interact();
    Click("Canvas/AnimalShopPanel/Select/Catalogue/Sheep");
    // Index 2 is the sheep's place in the catalogue, reached here through the cell's click
    // handlers and not through ShowAnimal.
    EXPECT_EQ(shop().SelectedIndex(), 2);
    EXPECT_EQ(Label(std::string(kCard) + "/Name"), "Dolly");
    EXPECT_EQ(Label(std::string(kCard) + "/PriceMoney/Amount"), "50");
    EXPECT_EQ(Label(std::string(kCard) + "/PriceWheat/Amount"), "2");
    EXPECT_EQ(Label(std::string(kCard) + "/Income/Amount"), "+3/4s");
    EXPECT_EQ(Label(std::string(kCard) + "/BuyButton/Caption"), "Buy");
    EXPECT_EQ(Label(std::string(kCard) + "/Description"), "A fluffy sheep that bleats all day.");
    // An animal not yet owned shows the lock in place of its picture; the owned dog below shows
    // its own.
    EXPECT_EQ(SpriteOf(std::string(kCard) + "/Icon"), "lock");
    EXPECT_FALSE(Active(std::string(kCard) + "/Owned"));
    // The recording panel's picture follows the choice.
    EXPECT_EQ(SpriteOf(std::string(kRecordPanel) + "/AnimalPicture"), "animal_sheep");

    // The same card is filled again for an animal the new player owns, so what the sheep left
    // behind must go: the price is hidden, the owned mark appears and the button offers a new
    // recording.
    Click("Canvas/AnimalShopPanel/Select/Catalogue/Dog");
    EXPECT_EQ(Label(std::string(kCard) + "/BuyButton/Caption"), "Rerecord");
    EXPECT_EQ(SpriteOf(std::string(kCard) + "/Icon"), "animal_dog");
    EXPECT_TRUE(Active(std::string(kCard) + "/Owned"));
    EXPECT_FALSE(Active(std::string(kCard) + "/PriceMoney"));
    EXPECT_TRUE(Active("Canvas/AnimalShopPanel/Select/Catalogue/Dog/Rerecord"));
    EXPECT_EQ(SpriteOf("Canvas/AnimalShopPanel/Select/Catalogue/Dog/Portrait"), "animal_dog");
    EXPECT_EQ(SpriteOf("Canvas/AnimalShopPanel/Select/Catalogue/Cat/Portrait"), "lock");
    EXPECT_EQ(Label("Canvas/AnimalShopPanel/Select/TotalIncome/Amount"), "+0.2/s");
}

// Covers three separate places that need translating: the animal's description, the card's button
// and the caption of the catalogue cell.
TEST_F(AnimalsSceneTest, TheCardSpeaksTheGameLanguage) {
    Launch("es", true);
    component<Interactable2D>("World/Shop").Interact();
    Click("Canvas/AnimalShopPanel/Select/Catalogue/Sheep");
    EXPECT_EQ(Label(std::string(kCard) + "/Description"),
              "Una oveja esponjosa que bala todo el día.");
    EXPECT_EQ(Label(std::string(kCard) + "/BuyButton/Caption"), "Comprar");
    EXPECT_EQ(Label("Canvas/AnimalShopPanel/Select/Catalogue/Sheep/Caption"), "Oveja");
}

// Checks the parts a spawn relies on, by index: the point's place and parent, and a template with
// its sprites, audio source, name label and payout spawner.
TEST_F(AnimalsSceneTest, EveryKindHasASpawnPointOnTheFarmAndATemplateThatCanSpeak) {
    Launch("en", true);
    ASSERT_EQ(manager().spawns.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const auto& entry = manager().spawns[i];
        EXPECT_EQ(static_cast<int>(entry.type), i);
        ASSERT_TRUE(entry.spawnPoint);
        EXPECT_EQ(entry.spawnPoint->parent(), engine().Find(farm_layout::kAnimalsPath));
        EXPECT_EQ(entry.spawnPoint->position(),
                  Vec3(farm_layout::kAnimalSpawns[static_cast<size_t>(i)]));
        ASSERT_TRUE(entry.prefab);
        GameObject& t = *entry.prefab;
        // The template must stay hidden, or it would appear on the farm as an extra animal; the
        // spawn test below checks that the spawned one is active.
        EXPECT_FALSE(t.activeInHierarchy());
        auto* speaker = t.GetComponent<VoiceAnimalSpeaker>();
        ASSERT_NE(speaker, nullptr);
        ASSERT_TRUE(speaker->defaultSprite && speaker->talkingSprite);
        EXPECT_EQ(speaker->defaultSprite->name, sprite_names::Animal(i));
        EXPECT_EQ(speaker->talkingSprite->name, sprite_names::AnimalTalk(i));
        // Compares pointers instead of testing for non-null, so a speaker wired to another
        // object's audio source or renderer fails too.
        EXPECT_EQ(speaker->audioSource.get(), t.GetComponent<AudioSource>());
        EXPECT_EQ(speaker->spriteRenderer.get(), t.GetComponent<SpriteRenderer>());
        // The argument true includes inactive children, needed because the template is inactive.
        // The first text found must be the one under NameLabel, so a text placed ahead of it in
        // the hierarchy would break this.
        Text* first = t.GetComponentInChildren<Text>(true);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->gameObject().parent()->name(), "NameLabel");
        auto* spawner = t.GetComponentInChildren<FloatingFadeSpawner>(true);
        ASSERT_NE(spawner, nullptr);
        EXPECT_TRUE(spawner->prefab);
    }
}

// Spawns a cat, then follows one payout text from appearing, through rising and fading, to being
// hidden.
TEST_F(AnimalsSceneTest, ASpawnedAnimalStandsUnderWorldAnimalsWithItsNameAndShowsItsPayouts) {
    Launch("en", true);
    ASSERT_TRUE(manager().SpawnAndStart(VoiceAnimalType::Cat, Clip(), "Tom", 4, 1, false, ""));
    GameObject* cat = engine().Find("World/Animals/CatSpawn/Cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->activeInHierarchy());
    // Index 1 is the cat's entry in the spawn table, matching its place in the catalogue.
    EXPECT_EQ(cat->position(), Vec3(farm_layout::kAnimalSpawns[1]));
    EXPECT_EQ(Label("World/Animals/CatSpawn/Cat/NameLabel/Text"), "Tom");
    Frames(1);
    EXPECT_TRUE(cat->GetComponent<VoiceAnimalSpeaker>()->IsSpeaking());

    // Raises the payout event by hand, so the test need not wait for the income timer and knows
    // the amount that "+1" must show.
    VoiceAnimalPassiveIncomeRunner::RewardGranted(engine()).Raise(VoiceAnimalType::Cat, 1);
    GameObject* reward = engine().Find("World/Animals/RewardText");
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->activeInHierarchy());
    EXPECT_EQ(Label("World/Animals/RewardText/Text"), "+1");
    const float startY = reward->position().y;
    Frames(30);
    // Looks the object up again before the stored pointer is read, so a payout destroyed too early
    // fails here instead of leaving that pointer dangling.
    ASSERT_NE(engine().Find("World/Animals/RewardText"), nullptr);
    EXPECT_GT(reward->position().y, startY);  // it rises as it fades
    EXPECT_LT(component<Text>("World/Animals/RewardText/Text").color.a, 1);
    Frames(40);
    // Gone from the screen; kept hidden at its path for the next payout.
    EXPECT_EQ(engine().Find("World/Animals/RewardText"), reward);
    EXPECT_FALSE(reward->activeInHierarchy());
}

// Measures both texts in screen space on each frame of the payout's life, since an overlap could
// occur midway and be gone by the end.
TEST_F(AnimalsSceneTest, APayoutRisesAboveTheAnimalsNameWithoutCrossingIt) {
    Launch("en", true);
    ASSERT_TRUE(manager().SpawnAndStart(VoiceAnimalType::Cat, Clip(), "Tom", 4, 1, false, ""));
    Frames(1);
    VoiceAnimalPassiveIncomeRunner::RewardGranted(engine()).Raise(VoiceAnimalType::Cat, 1);
    const GameObject* reward = engine().Find("World/Animals/RewardText");
    ASSERT_NE(reward, nullptr);
    Frames(1);  // placed over its point from the first frame on
    // Ends as soon as the payout hides itself; 70 frames is the upper limit, the same span after
    // which the previous test finds it hidden.
    for (int frame = 0; frame < 70 && reward->activeInHierarchy(); ++frame) {
        SCOPED_TRACE(frame);
        const Rect name = ScreenRect("World/Animals/CatSpawn/Cat/NameLabel/Text");
        const Rect payout = ScreenRect("World/Animals/RewardText/Text");
        // Screen y grows upwards, so y is a rectangle's lower edge and y + height its upper one: a
        // name at y 100 with height 20 needs the payout at 120 or higher.
        ASSERT_GE(payout.y, name.y + name.height) << "the payout overlaps the name";
        Frames(1);
    }
}

TEST_F(AnimalsSceneTest, AnAnimalAtTheTopOfTheScreenKeepsItsNameBelowTheTopBar) {
    Launch("en", true);
    ASSERT_TRUE(manager().SpawnAndStart(VoiceAnimalType::Cat, Clip(), "Tom", 4, 1, false, ""));
    GameObject* cat = engine().Find("World/Animals/CatSpawn/Cat");
    ASSERT_NE(cat, nullptr);
    Frames(2);
    const Screen& screen = engine().Get<Screen>();
    const Camera* camera = Camera::Main(engine());
    ASSERT_NE(camera, nullptr);
    // The lower edge of the top bar, which the top of a name may touch but not pass.
    const float bar = ScreenRect("Canvas/TopBar").y;
    // Just under the bar, where its name would rise into it; then well below, where it is free.
    struct Case {
        float pixelsUnderBar;
        bool pushedDown;
    };
    // The second distance scales with the screen: at a height of 1000 pixels the animal stands 400
    // below the bar, against a fixed 10 in the first case.
    for (const Case c : {Case{10, true}, Case{0.4f * static_cast<float>(screen.height), false}}) {
        SCOPED_TRACE(c.pixelsUnderBar);
        const Vec3 at = camera->ScreenToWorldPoint(
            {static_cast<float>(screen.width) / 2, bar - c.pixelsUnderBar, 0});
        // Takes only x and y from the converted screen point and keeps the cat's own z, so the
        // move does not change its depth.
        cat->SetPosition({at.x, at.y, cat->position().z});
        Frames(1);
        const Rect name = ScreenRect("World/Animals/CatSpawn/Cat/NameLabel/Text");
        // The hundredth of a pixel allows for float rounding when the label sits exactly against
        // the bar.
        EXPECT_LE(name.y + name.height, bar + 0.01f) << "the name hides under the top bar";
        // The height on screen where the label's centre belongs when nothing pushes it: 0.9 world
        // units above the animal.
        const float free = camera->WorldToScreenPoint(cat->position() + Vec3{0, 0.9f, 0}).y;
        // A pushed name must sit more than one pixel below its free height, while an unpushed one
        // may differ from it by at most one. Without the second case, a label that was always
        // lowered would pass.
        if (c.pushedDown)
            EXPECT_LT(name.y + name.height / 2, free - 1);
        else
            EXPECT_NEAR(name.y + name.height / 2, free, 1) << "a name clear of the bar stays put";
    }
}

// Checks the shared mute state and the music source separately: the state is read straight after
// the shop opens, the source's own flag after a frame has run.
TEST_F(AnimalsSceneTest, AnOpenShopOrRecordingPanelMutesTheMusicAndTheAnimals) {
    Launch("en", true);
    auto& music = component<AudioSource>("Audio/Music");
    EXPECT_FALSE(GlobalSfxMutePanels::IsMuted(engine()));
    component<Interactable2D>("World/Shop").Interact();
    EXPECT_TRUE(GlobalSfxMutePanels::IsMuted(engine()));
    Frames(1);
    EXPECT_TRUE(music.mute);
    // Going from the shop to the recording panel must not let the music back in, as one muting
    // panel replaces another.
    component<PanelSwitcher>("Panels").ShowGroup(AnimalPurchaseSystem::RecordPanelGroup);
    Frames(1);
    EXPECT_TRUE(music.mute);
    component<PanelSwitcher>("Panels").HideAll();
    Frames(1);
    EXPECT_FALSE(GlobalSfxMutePanels::IsMuted(engine()));
    EXPECT_FALSE(music.mute);
}

// Drives the overlay through its scene instance and checks that a new face replaces the old one
// without a hide in between.
TEST_F(AnimalsSceneTest, TheStatusOverlayShowsOneFaceAtATimeAndItsButtonHidesIt) {
    Launch("en", true);
    auto& status = component<ErrorUI>("Canvas/Status");
    EXPECT_EQ(ErrorUI::Instance(engine()), &status);
    // Check is the parent of the faces, so its being inactive means that none of them can be seen.
    EXPECT_FALSE(Active("Canvas/Status/Check"));
    status.ShowError("No connection");
    EXPECT_TRUE(Active("Canvas/Status/Check/Error"));
    EXPECT_FALSE(Active("Canvas/Status/Check/Loading"));
    EXPECT_EQ(Label("Canvas/Status/Check/Error/Message"), "No connection");
    status.ShowCongratulation();
    EXPECT_FALSE(Active("Canvas/Status/Check/Error"));
    EXPECT_TRUE(Active("Canvas/Status/Check/Congratulation"));
    Click("Canvas/Status/Check/Congratulation/OkButton");
    EXPECT_FALSE(Active("Canvas/Status/Check"));
}

// Accepts whichever tip is on show, as long as it equals the Portuguese text of one in the list; a
// tip in another language fails unless the wording is identical.
TEST_F(AnimalsSceneTest, TheTipLineShowsOneOfItsTipsInTheGameLanguage) {
    Launch("pt", true);
    auto& notice = component<NoticeUI>("Canvas/TipLine");
    const std::string shown = Label("Canvas/TipLine/Text");
    bool found = false;
    for (const auto& item : notice.notices) found |= item.portuguese == shown;
    // Prints the text that was shown, because a bare false would not tell an empty line from one
    // in the wrong language.
    EXPECT_TRUE(found) << shown;
}

}  // namespace
}  // namespace farm::test
