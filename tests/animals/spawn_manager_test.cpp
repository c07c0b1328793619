// The spawn manager on the engine test host: a dog template with its own payout spawner, a cat
// template without one, their spawn points, a recorder, a player and (for confirmations) a shop.
#include <gtest/gtest.h>

#include <cmath>

#include "animals/animal_purchase_system.h"
#include "animals/voice_animal_keys.h"
#include "animals/voice_animal_passive_income_runner.h"
#include "animals/voice_animal_recorder.h"
#include "animals/voice_animal_spawn_manager.h"
#include "animals/voice_animal_speaker.h"
#include "animals/voice_file.h"
#include "core/currency_storage.h"
#include "engine/input_system.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "platform/storage.h"
#include "tests/animals/recorder_fixture.h"
#include "ui/floating_fade_spawner.h"
#include "world/camera_follow_clamp_2d.h"

namespace farm::test {
namespace {

using M = VoiceAnimalSpawnManager;
// The two spots differ in x and y, so a position check also tells which spawn point was used. In
// the preferences the dog's spot reads "1;2;0".
constexpr Vec3 kDogSpot{1, 2, 0};
constexpr Vec3 kCatSpot{3, 4, 0};

// Runs the spawn manager in a small farm scene and checks what it spawns, stores and logs. The
// data folder outlives a launch, so a typical test saves an animal's keys, launches once to have a
// folder and a recorder, writes the voice file, and then launches again or calls
// TrySpawnAllFromSave. Confirmations, payouts and pointer releases are raised by hand, which lets
// a test check the manager's answer without a real recording, a payout timer or a device.
class SpawnManagerTest : public EngineTest {
  protected:
    /// A new run on the same data folder, its first frame run.
    void Launch(bool withShop = false) {
        Start();
        // Needed for ReleasePointer, whose presses reach the game through the engine's input, and
        // added before the scene so the first frame has it.
        engine().AddSystem(std::make_shared<InputSystem>());
        engine().RegisterScene("Test", [this, withShop](Engine& e) { Build(e, withShop); });
        engine().LoadScene("Test");
        Frames(1);
    }
    void Build(Engine& e, bool withShop) {
        e.CreateObject("Player").tag = "Player";
        e.CreateObject("VoiceRecorder").AddComponent<VoiceAnimalRecorder>();
        e.CreateObject("Canvas").AddComponent<Canvas>();
        GameObject& camera = e.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<Camera>();
        camera.AddComponent<CameraFollowClamp2D>().target = e.Find("Player");
        GameObject& templates = e.CreateObject("Templates");
        // The parent is inactive, so the templates under it stay dormant in the scene and only
        // spawned copies come to life.
        templates.SetActive(false);
        GameObject& reward = e.CreateObject("Reward", &templates);
        reward.AddComponent<Text>();
        GameObject& dog = Template(e, templates, "Dog");
        // Placed inside the dog template, so a spawned dog brings its own payout spawner along.
        // The cat has none and depends on the fallback below.
        auto& own = e.CreateObject("Payout", &dog).AddComponent<FloatingFadeSpawner>();
        own.prefab = &reward;
        GameObject& cat = Template(e, templates, "Cat");
        auto& fallback = e.CreateObject("Fallback").AddComponent<FloatingFadeSpawner>();
        fallback.prefab = &reward;

        auto& m = e.CreateObject("Manager").AddComponent<VoiceAnimalSpawnManager>();
        m.rewardSpawnerFallback = &fallback;
        GameObject& dogSpot = e.CreateObject("DogSpot");
        dogSpot.SetPosition(kDogSpot);
        GameObject& catSpot = e.CreateObject("CatSpot");
        catSpot.SetPosition(kCatSpot);
        m.spawns = {{VoiceAnimalType::Dog, &dogSpot, &dog, false, true},
                    {VoiceAnimalType::Cat, &catSpot, &cat, true, true}};
        // Runs after the wiring and before the manager's first frame, so a changed default already
        // counts when saved animals are restored.
        if (configure) configure(m);
        // Comes last because the shop looks up the recorder created at the top.
        if (withShop) BuildShop(e);
    }
    // A speaker for the voice and a text child called "Label" for the name are what the tests read
    // back from a spawned animal.
    static GameObject& Template(Engine& e, GameObject& templates, const char* name) {
        GameObject& t = e.CreateObject(name, &templates);
        t.AddComponent<SpriteRenderer>();
        t.AddComponent<VoiceAnimalSpeaker>();
        e.CreateObject("Label", &t).AddComponent<Text>();
        return t;
    }
    void BuildShop(Engine& e) {
        auto& s = e.CreateObject("Shop").AddComponent<AnimalPurchaseSystem>();
        s.voiceRecorder = e.Find("VoiceRecorder")->GetComponent<VoiceAnimalRecorder>();
        s.inputAnimalName = &e.CreateObject("NameInput").AddComponent<InputField>();
        s.animals.clear();
        AnimalPurchaseSystem::AnimalData dog, cat;
        dog.animalName = "Rex";
        dog.voiceAnimalType = VoiceAnimalType::Dog;
        // The dog at index 0 is owned from the start; the cat at index 1 has to be bought, so
        // ShowAnimal(1) is the road to a pending purchase.
        dog.unlockedByDefault = true;
        dog.moneyPerTick = 2;
        dog.incomeIntervalSeconds = 6;
        cat.animalName = "Tom";
        cat.voiceAnimalType = VoiceAnimalType::Cat;
        cat.moneyPerTick = 5;
        cat.incomeIntervalSeconds = 2.5f;
        s.animals = {dog, cat};
    }

    M& manager() { return *engine().Find("Manager")->GetComponent<M>(); }
    VoiceAnimalRecorder& recorder() {
        return *engine().Find("VoiceRecorder")->GetComponent<VoiceAnimalRecorder>();
    }
    AnimalPurchaseSystem& shop() {
        return *engine().Find("Shop")->GetComponent<AnimalPurchaseSystem>();
    }
    PreferenceStore& prefs() { return engine().prefs(); }
    std::string Key(const char* prefix, VoiceAnimalType t) { return animal_keys::Key(prefix, t); }

    /// A voice file of `seconds` of a loud tone at the recorder's path for `file`.
    void WriteVoice(const char* file, double seconds = 0.5) {
        // The default of 0.5 s gives 8000 samples at 16000 per second. An engine must be running,
        // because its file root decides where the voice goes.
        const std::vector<int16_t> samples = Sine(16000, seconds, 300, 0.5);
        WriteFileBytes(engine().files().Root() / "Voices" / file,
                       BuildVoiceFile(16000, samples, 256));
    }
    /// The keys of a saved animal, as an earlier run left them.
    void Save(VoiceAnimalType t, const std::string& name, float interval, int money) {
        // Leaves the voice path key unset, so a start looks for the voice where the recorder would
        // put it. The flush makes the keys visible to the next launch.
        prefs().SetInt(Key(animal_keys::kSaved, t), 1);
        prefs().SetString(Key(animal_keys::kName, t), name);
        prefs().SetFloat(Key(animal_keys::kInterval, t), interval);
        prefs().SetInt(Key(animal_keys::kMoney, t), money);
        prefs().Flush();
    }
    int Logged(LogLevel level, const std::string& text) {
        int n = 0;
        for (const LogLine& line : engine().log().Lines())
            n += line.level == level && line.text == text;
        return n;
    }
    // Null when the manager has no such animal, which lets tests check for absence and presence
    // alike.
    GameObject* Animal(VoiceAnimalType t) {
        const M::SpawnedAnimal* a = manager().Spawned(t);
        return a ? a->instance.get() : nullptr;
    }
    void ReleasePointer() {
        // Press and release each get a frame of their own, so that components see the button go
        // down first and come up in the next one.
        engine().Get<Input>().PointerDown(Input::kMouseId, {10, 10});
        Frames(1);
        engine().Get<Input>().PointerUp(Input::kMouseId, {10, 10});
        Frames(1);
    }

    std::function<void(M&)> configure;
};

TEST_F(SpawnManagerTest, ASavedAnimalComesBackWithItsNameIntervalAndMoneyAndSpeaksAtOnce) {
    Save(VoiceAnimalType::Cat, "Tom", 5, 3);
    Launch();  // the first start makes the folder; the voice file comes from an earlier run
    WriteVoice("cat_voice.adpcm");
    Launch();
    const M::SpawnedAnimal* cat = manager().Spawned(VoiceAnimalType::Cat);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(manager().Spawned(VoiceAnimalType::Dog), nullptr);
    EXPECT_EQ(cat->displayName, "Tom");
    EXPECT_EQ(cat->speakInterval, 5);
    EXPECT_EQ(cat->moneyPerTick, 3);
    EXPECT_EQ(cat->instance->position(), kCatSpot);
    EXPECT_EQ(cat->instance->parent(), engine().Find("CatSpot"));  // parented to its spawn point
    EXPECT_TRUE(cat->instance->activeInHierarchy());
    EXPECT_EQ(cat->instance->Find("Label")->GetComponent<Text>()->text, "Tom");
    EXPECT_EQ(cat->speaker->volumeTarget.get(), engine().Find("Player"));
    EXPECT_TRUE(cat->speaker->IsSpeaking());
    EXPECT_EQ(prefs().GetString(Key(animal_keys::kVoicePath, VoiceAnimalType::Cat)),
              recorder().GetRuntimeVoicePathFor(VoiceAnimalType::Cat));

    // The clip is 0.5 s and the spring-back 0.06 s; the next speech starts 5 s after that.
    Frames(40);
    EXPECT_FALSE(manager().Spawned(VoiceAnimalType::Cat)->speaker->IsSpeaking());
    // 330 frames are 5.5 s, just short of the 5.56 s at which the next speech is due.
    Frames(60 * 5 - 10);
    EXPECT_FALSE(manager().Spawned(VoiceAnimalType::Cat)->speaker->IsSpeaking());
    // 350 frames are 5.83 s, well inside the second speech, which lasts from 5.56 s to about 6.06
    // s.
    Frames(20);
    EXPECT_TRUE(manager().Spawned(VoiceAnimalType::Cat)->speaker->IsSpeaking());
}

struct StartFailure {
    const char* what;
    const char* fileBytes;   ///< nullptr: no file
    const char* storedPath;  ///< nullptr: the key is absent
    bool warnsCantLoad;
    bool read;  ///< the file was read (and refused as a voice)
};

// Runs one test body per row below; what is shared between the rows is the saved dog, which must
// still be saved at the end.
class SpawnManagerStartFailureTest : public SpawnManagerTest,
                                     public ::testing::WithParamInterface<StartFailure> {};

TEST_P(SpawnManagerStartFailureTest, AnUnreadableVoiceSkipsTheAnimalWithOneWarning) {
    const StartFailure& c = GetParam();
    Save(VoiceAnimalType::Dog, "Rex", 4, 1);
    // This run supplies the data root and the recorder from which the row's path is worked out.
    // The checks are made on the second launch.
    Launch();
    // A stored path is joined to the data root, so the row with "../" steps leads out of the
    // folder. The expected warning contains exactly this string.
    const std::string path = c.storedPath ? (engine().files().Root() / c.storedPath).string()
                                          : recorder().GetRuntimeVoicePathFor(VoiceAnimalType::Dog);
    if (c.storedPath) prefs().SetString(Key(animal_keys::kVoicePath, VoiceAnimalType::Dog), path);
    prefs().Flush();
    if (c.fileBytes) {  // written into the data folder only
        // Built from a C string, so a row's content ends at its first zero byte and cannot contain
        // one.
        const std::string bytes = c.fileBytes;
        WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    Launch();
    EXPECT_EQ(manager().Spawned(VoiceAnimalType::Dog), nullptr) << c.what;
    EXPECT_EQ(Logged(LogLevel::Warning,
                     "[VoiceAnimalSpawnManager] Can't load saved voice for Dog at: " + path),
              c.warnsCantLoad ? 1 : 0)
        << c.what;
    // This second warning appears only when bytes were read and refused. For the path outside the
    // data folder it must be absent, which shows that the file there was not read.
    EXPECT_EQ(engine().log().Contains(LogLevel::Warning, "cannot load"), c.read) << c.what;
    // Nothing saved is lost: the animal stays saved for a later start with its voice back.
    EXPECT_EQ(prefs().GetInt(Key(animal_keys::kSaved, VoiceAnimalType::Dog)), 1) << c.what;
}

// Each row ends in the same single warning; they differ in whether there was a file to read. The
// last two test the stored path, with no voice at the recorder's own path to fall back on.
INSTANTIATE_TEST_SUITE_P(
    Voices, SpawnManagerStartFailureTest,
    ::testing::Values(StartFailure{"missing file", nullptr, nullptr, true, false},
                      StartFailure{"not a voice file", "RIFF....WAVEfmt ", nullptr, true, true},
                      StartFailure{"header cut short", "VADP\x80>", nullptr, true, true},
                      StartFailure{"stored path to nowhere", nullptr, "elsewhere/none.adpcm", true,
                                   false},
                      StartFailure{"stored path out of the data folder", nullptr,
                                   "../../../../../../../../etc/passwd", true, false}));

TEST_F(SpawnManagerTest, AStoredPathIntoAnotherDataFolderFallsBackToTheKindsOwnFile) {
    Save(VoiceAnimalType::Dog, "Rex", 4, 1);
    // The folder belongs to another installation, but the file name is the one the recorder uses
    // for a dog.
    prefs().SetString(Key(animal_keys::kVoicePath, VoiceAnimalType::Dog),
                      "/data/old-phone/files/Voices/dog_voice.adpcm");
    prefs().Flush();
    Launch();
    WriteVoice("dog_voice.adpcm");
    // The earlier launch had no voice at either path and must have left the stored path alone,
    // since this one still warns about it by name.
    Launch();
    ASSERT_NE(manager().Spawned(VoiceAnimalType::Dog), nullptr);
    const std::string own = recorder().GetRuntimeVoicePathFor(VoiceAnimalType::Dog);
    EXPECT_EQ(Logged(LogLevel::Warning,
                     "[VoiceAnimalSpawnManager] Saved voice of Dog is not at "
                     "/data/old-phone/files/Voices/dog_voice.adpcm; using " +
                         own),
              1);
    // The working path replaces the stale one, so a later start finds the voice directly.
    EXPECT_EQ(prefs().GetString(Key(animal_keys::kVoicePath, VoiceAnimalType::Dog)), own);
}

TEST_F(SpawnManagerTest, ASavedKindWithoutASpawnEntryIsNotSpawnedAndLogsNothing) {
    // Sheep has saved keys and later a voice file too, so the missing entry in the manager's
    // spawns list is the only reason it does not appear.
    Save(VoiceAnimalType::Sheep, "Dolly", 4, 1);
    Launch();
    WriteVoice("sheep_voice.adpcm");
    Launch();
    EXPECT_EQ(manager().Spawned(VoiceAnimalType::Sheep), nullptr);
    // Any warning fails the test, whatever its text, because a saved kind this scene does not
    // offer is an ordinary case.
    for (const LogLine& line : engine().log().Lines())
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

struct StoredPlace {
    int has;
    const char* pos;
    const char* rot;
    Vec3 expected;
};

// One row per stored flag, position and rotation. The expected place is kDogSpot wherever one of
// the three is refused.
class SpawnManagerPlaceTest : public SpawnManagerTest,
                              public ::testing::WithParamInterface<StoredPlace> {};

TEST_P(SpawnManagerPlaceTest, TheStoredPlaceIsUsedOnlyWhenItReadsAsNumbers) {
    const StoredPlace& c = GetParam();
    Save(VoiceAnimalType::Dog, "Rex", 4, 1);
    prefs().SetInt(Key(animal_keys::kSpawnHas, VoiceAnimalType::Dog), c.has);
    prefs().SetString(Key(animal_keys::kSpawnPos, VoiceAnimalType::Dog), c.pos);
    prefs().SetString(Key(animal_keys::kSpawnRot, VoiceAnimalType::Dog), c.rot);
    prefs().Flush();
    Launch();
    WriteVoice("dog_voice.adpcm");
    // The first run saved the spawn point over the place on quit: store it again.
    prefs().SetInt(Key(animal_keys::kSpawnHas, VoiceAnimalType::Dog), c.has);
    prefs().SetString(Key(animal_keys::kSpawnPos, VoiceAnimalType::Dog), c.pos);
    prefs().SetString(Key(animal_keys::kSpawnRot, VoiceAnimalType::Dog), c.rot);
    prefs().Flush();
    // Spawns within the running engine instead of launching again, because another quit would
    // overwrite the place stored just above.
    manager().TrySpawnAllFromSave();
    GameObject* dog = Animal(VoiceAnimalType::Dog);
    // The animal has to appear in each row: an unreadable place costs it the stored position, not
    // its return.
    ASSERT_NE(dog, nullptr) << c.pos;
    EXPECT_NEAR(dog->position().x, c.expected.x, 1e-5f) << c.pos;
    EXPECT_NEAR(dog->position().y, c.expected.y, 1e-5f) << c.pos;
    EXPECT_NEAR(dog->position().z, c.expected.z, 1e-5f) << c.pos;
}

// Spaces, exponents and a plus sign still read as numbers. A decimal comma, a wrong count of
// parts, an empty part and "nan" do not. The position is also refused when the rotation has three
// parts or is all zero, which describes no rotation, and when the flag is 0.
INSTANTIATE_TEST_SUITE_P(Places, SpawnManagerPlaceTest,
                         ::testing::Values(StoredPlace{1, "1.5;-2;0", "0;0;0;1", {1.5f, -2, 0}},
                                           StoredPlace{1, " 1 ; -2e0 ; +3 ", "0;0;0;1", {1, -2, 3}},
                                           StoredPlace{1, "1,5;-2;0", "0;0;0;1", kDogSpot},
                                           StoredPlace{1, "1;2", "0;0;0;1", kDogSpot},
                                           StoredPlace{1, "1;2;3;4", "0;0;0;1", kDogSpot},
                                           StoredPlace{1, "1;;3", "0;0;0;1", kDogSpot},
                                           StoredPlace{1, "nan;0;0", "0;0;0;1", kDogSpot},
                                           StoredPlace{1, "1.5;-2;0", "0;0;0", kDogSpot},
                                           StoredPlace{1, "1.5;-2;0", "0;0;0;0", kDogSpot},
                                           StoredPlace{0, "1.5;-2;0", "0;0;0;1", kDogSpot}));

TEST_F(SpawnManagerTest, AMoveIsSavedWhenThePointerIsReleasedAndATinyOneIsNotAMove) {
    Save(VoiceAnimalType::Dog, "Rex", 4, 1);
    Launch();
    WriteVoice("dog_voice.adpcm");
    manager().TrySpawnAllFromSave();
    const std::string posKey = Key(animal_keys::kSpawnPos, VoiceAnimalType::Dog);
    // Spawning alone already stores the place, so there is a known value before the first move.
    EXPECT_EQ(prefs().GetString(posKey), "1;2;0");

    // A shift of 0.005 is small but still counts as a move; the 0.00005 further down does not, so
    // the limit lies between the two.
    Animal(VoiceAnimalType::Dog)->SetPosition({1.005f, 2, 0});
    Frames(2);
    EXPECT_EQ(prefs().GetString(posKey), "1;2;0");  // not until the finger is lifted
    ReleasePointer();
    EXPECT_EQ(prefs().GetString(posKey), animal_keys::FormatPosition({1.005f, 2, 0}));

    Animal(VoiceAnimalType::Dog)->SetPosition({1.00505f, 2, 0});
    Frames(1);
    ReleasePointer();
    // Still the earlier value: a shift below the limit does not rewrite the key even on a release.
    EXPECT_EQ(prefs().GetString(posKey), animal_keys::FormatPosition({1.005f, 2, 0}));

    // The pause saves wherever the animal stands.
    Animal(VoiceAnimalType::Dog)->SetPosition({-7, 1, 0});
    // No pointer is involved here, so pausing must store the place by itself; otherwise a move
    // would be lost if the game ended while paused.
    engine().SetPaused(true);
    EXPECT_EQ(prefs().GetString(posKey), "-7;1;0");
}

/// Stands in for a drag that fails: on the release it puts the animal back where it was.
class ReturnOnRelease : public Component {
  public:
    Vec3 home;
    // Acts during the Update of the frame in which the button comes up, the same frame in which
    // the manager stores the place.
    void Update() override {
        if (engine().Get<Input>().GetMouseButtonUp(0)) gameObject().SetPosition(home);
    }
};

TEST_F(SpawnManagerTest, ThePlaceSavedOnAReleaseIsWhereTheAnimalEndsThatFrame) {
    Save(VoiceAnimalType::Dog, "Rex", 4, 1);
    Launch();
    WriteVoice("dog_voice.adpcm");
    manager().TrySpawnAllFromSave();
    GameObject& dog = *Animal(VoiceAnimalType::Dog);
    dog.AddComponent<ReturnOnRelease>().home = kDogSpot;
    // Away from home before the release, so that saving too early in the frame would store
    // "6;6;0".
    dog.SetPosition({6, 6, 0});  // dragged over a place where it may not stay
    Frames(1);
    ReleasePointer();
    // The manager has to read the position after the animal's own Update has moved it back, so its
    // save must stay later in the frame than component updates.
    EXPECT_EQ(prefs().GetString(Key(animal_keys::kSpawnPos, VoiceAnimalType::Dog)), "1;2;0");
}

TEST_F(SpawnManagerTest, AConfirmedVoiceSpawnsWithTheShopsDataRevealsItAndMakesThePurchaseFinal) {
    Launch(true);
    // The scene is built without a wallet, so one is made here and handed to the shop, which needs
    // it for the purchase.
    auto& wallet = engine().CreateObject("Wallet").AddComponent<CurrencyStorage>();
    shop().currencyStorage = &wallet;
    shop().ShowAnimal(1);
    shop().BuySelectedAnimal();  // the cat costs nothing
    ASSERT_TRUE(shop().HasPendingPurchase());
    // The blanks around the name are there to be trimmed: label, animal and stored key all use
    // "Whiskers".
    shop().inputAnimalName->SetText(" Whiskers ");
    WriteVoice("cat_voice.adpcm");
    // Stands in for the confirm button. The handlers run inside Raise, so the checks below need no
    // frame in between.
    recorder().VoiceConfirmed.Raise(VoiceAnimalType::Cat);

    const M::SpawnedAnimal* cat = manager().Spawned(VoiceAnimalType::Cat);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->displayName, "Whiskers");
    EXPECT_EQ(cat->speakInterval, 2.5f);
    EXPECT_EQ(cat->moneyPerTick, 5);
    // The manager accepts the purchase for the shop once the animal stands, which also sets the
    // unlocked key of index 1.
    EXPECT_FALSE(shop().HasPendingPurchase());
    EXPECT_EQ(prefs().GetInt("AnimalPurchaseSystem.Unlocked.1"), 1);
    EXPECT_EQ(prefs().GetString(M::PP_LAST_NAME), "Whiskers");
    EXPECT_EQ(prefs().GetFloat(M::PP_LAST_INTERVAL), 2.5f);
    EXPECT_EQ(prefs().GetInt(M::PP_LAST_MONEY_PER_TICK), 5);
    EXPECT_EQ(prefs().GetInt(Key(animal_keys::kMoney, VoiceAnimalType::Cat)), 5);
    EXPECT_EQ(prefs().GetFloat(Key(animal_keys::kInterval, VoiceAnimalType::Cat)), 2.5f);
    int64_t ticks = 0;
    ASSERT_TRUE(TryParseInt64(
        prefs().GetString(Key(animal_keys::kNextRewardTicks, VoiceAnimalType::Cat)), ticks));
    // Ticks are 100 ns, so the interval of 2.5 s is 2.5 × 10,000,000 = 25,000,000. The exact match
    // needs the engine's clock to stand still until the next frame.
    EXPECT_EQ(ticks, engine().UtcNowTicks() + 25'000'000);

    // The reveal shows the cat with the camera, the canvas hidden, for 3 s of real time.
    auto& camera = *engine().Find("Main Camera")->GetComponent<CameraFollowClamp2D>();
    EXPECT_TRUE(manager().IsRevealing());
    EXPECT_EQ(camera.CurrentTarget(), cat->instance.get());
    EXPECT_FALSE(engine().Find("Canvas")->activeSelf());
    // 175 frames are 2.92 s, still inside the reveal; ten more make 3.08 s and end it.
    Frames(175);
    EXPECT_FALSE(engine().Find("Canvas")->activeSelf());
    EXPECT_EQ(camera.CurrentTarget(), cat->instance.get());
    Frames(10);
    EXPECT_TRUE(engine().Find("Canvas")->activeSelf());
    EXPECT_FALSE(manager().IsRevealing());
    // The camera goes back to the target it had before the reveal, which the scene builder set to
    // the player.
    EXPECT_EQ(camera.CurrentTarget(), engine().Find("Player"));
}

TEST_F(SpawnManagerTest,
       AConfirmationForAnotherKindThanTheSelectedOneWarnsAndUsesTheConfirmedKind) {
    Launch(true);
    shop().ShowAnimal(1);  // the cat is selected
    WriteVoice("dog_voice.adpcm");
    // The confirmed type decides which template, spawn point and voice are used, while name,
    // income and interval come from the shop's selected entry.
    recorder().VoiceConfirmed.Raise(VoiceAnimalType::Dog);
    EXPECT_EQ(Logged(LogLevel::Warning,
                     "[VoiceAnimalSpawnManager] Selected type Cat differs from confirmed type Dog. "
                     "Confirmed type will be used."),
              1);
    const M::SpawnedAnimal* dog = manager().Spawned(VoiceAnimalType::Dog);
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(manager().Spawned(VoiceAnimalType::Cat), nullptr);
    // Tom and 5 belong to the cat's entry; the dog's own entry would have given Rex and 2.
    EXPECT_EQ(dog->displayName, "Tom");  // the shop's data for its selection
    EXPECT_EQ(dog->moneyPerTick, 5);
}

TEST_F(SpawnManagerTest, AFailedSpawnOnConfirmationLeavesThePurchasePendingAndWritesNoLastKeys) {
    Launch(true);
    auto& wallet = engine().CreateObject("Wallet").AddComponent<CurrencyStorage>();
    shop().currencyStorage = &wallet;
    shop().ShowAnimal(1);
    shop().BuySelectedAnimal();
    recorder().VoiceConfirmed.Raise(VoiceAnimalType::Cat);  // no file, no recording
    EXPECT_EQ(Logged(LogLevel::Warning, "[VoiceAnimalSpawnManager] No saved voice for Cat."), 1);
    EXPECT_EQ(manager().Spawned(VoiceAnimalType::Cat), nullptr);
    // Accepting the purchase and writing the keys both wait for a successful spawn, so a failed
    // one leaves the player's purchase open for another recording.
    EXPECT_TRUE(shop().HasPendingPurchase());
    EXPECT_FALSE(prefs().HasKey(M::PP_LAST_NAME));
    EXPECT_FALSE(prefs().HasKey(Key(animal_keys::kSaved, VoiceAnimalType::Cat)));
}

TEST_F(SpawnManagerTest, APayoutFloatsAtTheAnimalsOwnSpawnerOrAtTheFallback) {
    Launch();
    WriteVoice("dog_voice.adpcm");
    WriteVoice("cat_voice.adpcm");
    // Both animals are spawned directly with a name, an interval of 4 and 5 coins, so no saved
    // keys or confirmation are needed.
    ASSERT_TRUE(manager().SpawnAndStart(VoiceAnimalType::Dog, nullptr, "Rex", 4, 5, false, ""));
    ASSERT_TRUE(manager().SpawnAndStart(VoiceAnimalType::Cat, nullptr, "Tom", 4, 5, false, ""));
    auto& own = *Animal(VoiceAnimalType::Dog)->Find("Payout")->GetComponent<FloatingFadeSpawner>();
    auto& fallback = *engine().Find("Fallback")->GetComponent<FloatingFadeSpawner>();
    auto& granted = VoiceAnimalPassiveIncomeRunner::RewardGranted(engine());
    // The event is raised by hand, so the amounts are the test's own and do not depend on the
    // runner's timers.
    granted.Raise(VoiceAnimalType::Dog, 5);
    EXPECT_EQ(own.ActiveCount(), 1);
    EXPECT_EQ(fallback.ActiveCount(), 0);
    granted.Raise(VoiceAnimalType::Cat, 7);
    EXPECT_EQ(fallback.ActiveCount(), 1);
    // Neither an amount of 0 nor a payout for an absent animal may start a floating text, so the
    // count stays at 1.
    granted.Raise(VoiceAnimalType::Cat, 0);
    granted.Raise(VoiceAnimalType::Sheep, 3);  // no such animal on the farm
    EXPECT_EQ(fallback.ActiveCount(), 1);
    std::vector<std::string> texts;
    // The floating copies are root objects, while the template called "Reward" sits under
    // "Templates" and is therefore not collected.
    for (const auto& root : engine().roots())
        if (root->name() == "Reward") texts.push_back(root->GetComponent<Text>()->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"+5", "+7"}));
}

TEST_F(SpawnManagerTest, ASecondConfirmationReplacesTheAnimalAtItsSavedPlace) {
    Launch();
    WriteVoice("dog_voice.adpcm");
    ASSERT_TRUE(manager().SpawnAndStart(VoiceAnimalType::Dog, nullptr, "Rex", 4, 1, false, ""));
    // Held as a Ref so that the check after the replacement can see the old object disappear.
    Ref<GameObject> first(Animal(VoiceAnimalType::Dog));
    // Moved without a pointer release, so the new place is not in the preferences yet. The
    // replacement must take it from the old animal before removing it.
    first->SetPosition({-3, -3, 0});
    Frames(1);
    ASSERT_TRUE(manager().SpawnAndStart(VoiceAnimalType::Dog, nullptr, "Max", 4, 1, true, ""));
    // Gives the engine a frame to finish destroying the old animal before the Ref is checked.
    Frames(1);
    EXPECT_FALSE(first);  // the old one is gone
    GameObject* second = Animal(VoiceAnimalType::Dog);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->position(), (Vec3{-3, -3, 0}));
    EXPECT_EQ(second->Find("Label")->GetComponent<Text>()->text, "Max");
}

TEST_F(SpawnManagerTest, StopCurrentTakesEveryAnimalAwayAndTheNextStartBringsThemBack) {
    Save(VoiceAnimalType::Dog, "Rex", 4, 1);
    Save(VoiceAnimalType::Cat, "Tom", 4, 1);
    Launch();
    WriteVoice("dog_voice.adpcm");
    WriteVoice("cat_voice.adpcm");
    Launch();
    ASSERT_NE(Animal(VoiceAnimalType::Dog), nullptr);
    ASSERT_NE(Animal(VoiceAnimalType::Cat), nullptr);
    // Takes the animals off the scene but must leave their saved keys alone, or the launch at the
    // end would have nothing to restore.
    manager().StopCurrent();
    Frames(1);
    EXPECT_EQ(Animal(VoiceAnimalType::Dog), nullptr);
    EXPECT_EQ(Animal(VoiceAnimalType::Cat), nullptr);
    EXPECT_EQ(prefs().GetInt(Key(animal_keys::kSaved, VoiceAnimalType::Dog)), 1);
    Launch();
    EXPECT_NE(Animal(VoiceAnimalType::Dog), nullptr);
    EXPECT_NE(Animal(VoiceAnimalType::Cat), nullptr);
}

TEST_F(SpawnManagerTest, AZeroStoredIntervalSpeaksAtTheDefaultInterval) {
    // Set through configure so that it applies to both launches, as each one builds a new manager.
    configure = [](M& m) { m.defaultSpeakIntervalSeconds = 0.02f; };
    Save(VoiceAnimalType::Dog, "Rex", 0, 1);
    Launch();
    WriteVoice("dog_voice.adpcm");
    Launch();
    const M::SpawnedAnimal* dog = manager().Spawned(VoiceAnimalType::Dog);
    ASSERT_NE(dog, nullptr);
    // Two rules apply in turn: the stored 0 is replaced by the default of 0.02, and that is then
    // raised to the minimum of 0.1.
    EXPECT_FLOAT_EQ(dog->speakInterval, 0.1f);
}

}  // namespace
}  // namespace farm::test
