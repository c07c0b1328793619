/*
 * Keeps at most one living animal per kind and mirrors it to the preference store, from which
 * saved animals are rebuilt at Start when their voices load. That rebuild and a newly confirmed
 * voice both end in SpawnAndStart, which replaces the kind's earlier animal, writes its keys and
 * starts its speak loop. Routines and event handlers look an animal up by kind, because its record
 * may be replaced or emptied between two steps. Money is not paid here: the income runner works
 * from the same keys, and its event only brings up the floating text. Moves are noticed frame by
 * frame but written out when a mouse button or touch is released.
 */
#include "animals/voice_animal_spawn_manager.h"

#include <algorithm>
#include <cmath>

#include "animals/animal_name.h"
#include "animals/animal_purchase_system.h"
#include "animals/player_lookup.h"
#include "animals/voice_animal_keys.h"
#include "animals/voice_animal_passive_income_runner.h"
#include "animals/voice_animal_recorder.h"
#include "animals/voice_animal_speaker.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/floating_fade_spawner.h"
#include "world/camera_follow_clamp_2d.h"

namespace farm {

namespace {

constexpr const char* kTag = "[VoiceAnimalSpawnManager] ";

std::string Name(VoiceAnimalType type) {
    return VoiceAnimalTypeName(type);
}

/// The angle between two rotations in degrees; 0 for rotations closer than float noise.
float AngleBetween(Quat a, Quat b) {
    // The absolute value makes q and -q count as equal, since they are the same rotation, and the
    // cap keeps rounding from pushing the value outside the domain of acos.
    const float dot = std::min(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
    // This cuts off at about 0.16 degrees, so a rotationChangeEpsilon below that makes the check
    // no finer.
    if (dot > 0.999999f) return 0;
    // The dot product is the cosine of half the angle: 0.7071 gives 45 degrees, doubled to 90.
    return 2 * std::acos(dot) * 180.0f / kPi;
}

}  // namespace

void VoiceAnimalSpawnManager::Declare(Declaration<VoiceAnimalSpawnManager>& d) {
    using M = VoiceAnimalSpawnManager;
    d.Operation("TrySpawnAllFromSave", &M::TrySpawnAllFromSave);
    d.Operation("TrySpawnFromLastSave", &M::TrySpawnFromLastSave);
    d.Operation("StopCurrent", &M::StopCurrent);
    // SpawnAndStart without a clip (a script has none): the voice comes from `savedClipPath`,
    // or from the animal's stored path.
    d.Operation("SpawnAndStart", [](M& manager, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 5, 6, given, error)) return false;
        VoiceAnimalType type{};
        std::string name, path;
        float interval = 0;
        int money = 0;
        bool reveal = false;
        // The path is converted only when a sixth argument was given; otherwise it stays empty and
        // SpawnAndStart looks the voice up itself.
        if (!Operations::Convert(args[0], type) || !IsDefined(type) ||
            !Operations::Convert(args[1], name) || !Operations::Convert(args[2], interval) ||
            !Operations::Convert(args[3], money) || !Operations::Convert(args[4], reveal) ||
            (given == 6 && !Operations::Convert(args[5], path))) {
            error = "expects (type, name, interval, money, reveal[, path])";
            return false;
        }
        manager.SpawnAndStart(type, nullptr, name, interval, money, reveal, path);
        // Success means that the arguments were well formed; a spawn that is refused shows in the
        // log.
        return true;
    });
}

// A clone takes the settings but not the map, the spawned animals or the subscriptions, which it
// builds up for itself. A new setting has to be listed here to reach clones.
VoiceAnimalSpawnManager::VoiceAnimalSpawnManager(const VoiceAnimalSpawnManager& o)
    : Component(o),
      recorder(o.recorder),
      purchaseSystem(o.purchaseSystem),
      cameraFollow(o.cameraFollow),
      visualCanvas(o.visualCanvas),
      rewardSpawnerFallback(o.rewardSpawnerFallback),
      spawns(o.spawns),
      defaultSpeakIntervalSeconds(o.defaultSpeakIntervalSeconds),
      playImmediatelyOnSpawn(o.playImmediatelyOnSpawn),
      focusAnimalSeconds(o.focusAnimalSeconds),
      dontDestroyOnLoad(o.dontDestroyOnLoad),
      saveSpawnTransform(o.saveSpawnTransform),
      positionChangeEpsilon(o.positionChangeEpsilon),
      rotationChangeEpsilon(o.rotationChangeEpsilon) {}

// --- hooks ---

void VoiceAnimalSpawnManager::Awake() {
    if (dontDestroyOnLoad) {
        std::vector<VoiceAnimalSpawnManager*> managers;
        engine().FindAll(managers, true);
        // The search finds this manager too, so a count above one means that another exists.
        if (managers.size() > 1) {
            // OnEnable, Start and Update test this flag, so a duplicate stays idle if they still
            // run before the destruction takes effect.
            _duplicate = true;
            engine().Destroy(&gameObject());
            return;
        }
        // The topmost parent is the one kept across scene loads, and with it everything that hangs
        // under it.
        GameObject* root = &gameObject();
        while (root->parent()) root = root->parent();
        engine().DontDestroyOnLoad(*root);
    }
    ResolveReferences();
    BuildMap();
}

void VoiceAnimalSpawnManager::OnEnable() {
    if (_duplicate) return;
    ResolveReferences();
    if (VoiceAnimalRecorder* r = recorder.get())
        _voiceConfirmed =
            r->VoiceConfirmed.Subscribe([this](VoiceAnimalType t) { OnVoiceConfirmed(t); });
    _rewardGranted = VoiceAnimalPassiveIncomeRunner::RewardGranted(engine()).Subscribe(
        [this](VoiceAnimalType t, int amount) { OnPassiveIncomeRewardGranted(t, amount); });
    // Objects of the old scene may be gone after a load, so empty references are filled again and
    // records without a living animal are cleared.
    _sceneLoaded = engine().sceneLoaded.Subscribe([this](const std::string&) {
        ResolveReferences();
        CleanUp();
    });
    // Restarts the loops that OnDisable ended. A loop id other than 0 means that one is still
    // running, and a second would make the animal speak twice.
    for (auto& a : _spawnedByType)
        if (a && IsValid(*a) && a->loopCo == 0) StartLoop(a->type);
}

void VoiceAnimalSpawnManager::Start() {
    if (_duplicate) return;
    ResolveReferences();
    TrySpawnAllFromSave();
}

void VoiceAnimalSpawnManager::OnDisable() {
    _voiceConfirmed.reset();
    _rewardGranted.reset();
    _sceneLoaded.reset();
    // The animals and their records stay; setting the id to 0 is what lets OnEnable find the loops
    // to restart.
    for (auto& a : _spawnedByType)
        if (a && a->loopCo != 0) {
            StopRoutine(a->loopCo);
            a->loopCo = 0;
        }
    StopReveal();
}

void VoiceAnimalSpawnManager::OnApplicationPause(bool paused) {
    // A phone can end a paused app without a quit call, so the places are written on the way into
    // the pause.
    if (paused) SaveAllPositions();
}

void VoiceAnimalSpawnManager::OnApplicationQuit() {
    SaveAllPositions();
}

void VoiceAnimalSpawnManager::Update() {
    if (_duplicate) return;
    TrackMovedAnimals();
}

// --- references and the map ---

void VoiceAnimalSpawnManager::ResolveReferences() {
    // Fills only what is empty, so references set in the scene win and the method can be called
    // again at any time.
    Engine& e = engine();
    if (!recorder) recorder = Ref<VoiceAnimalRecorder>(e.FindFirst<VoiceAnimalRecorder>(true));
    if (!cameraFollow)
        cameraFollow = Ref<CameraFollowClamp2D>(e.FindFirst<CameraFollowClamp2D>(true));
    if (!purchaseSystem)
        purchaseSystem = Ref<AnimalPurchaseSystem>(e.FindFirst<AnimalPurchaseSystem>(true));
    if (!visualCanvas)
        if (Canvas* canvas = e.FindFirst<Canvas>(true))
            visualCanvas = Ref<GameObject>(&canvas->gameObject());
    if (!rewardSpawnerFallback)
        rewardSpawnerFallback = Ref<FloatingFadeSpawner>(e.FindFirst<FloatingFadeSpawner>(true));
}

// Reduces the list to one entry per kind: Dog A, Cat B, Dog C becomes Dog C, Cat B.
void VoiceAnimalSpawnManager::BuildMap() {
    _map.clear();
    for (const SpawnEntry& entry : spawns) {
        auto same = std::find_if(_map.begin(), _map.end(),
                                 [&](const SpawnEntry& e) { return e.type == entry.type; });
        if (same != _map.end())
            *same = entry;  // the later entry wins, in the first one's place
        else
            _map.push_back(entry);
    }
}

// The pointer leads into _map and is no longer valid after the next BuildMap, so a caller that
// goes on working with the entry should copy it.
const VoiceAnimalSpawnManager::SpawnEntry* VoiceAnimalSpawnManager::EntryFor(VoiceAnimalType type) {
    if (_map.empty()) BuildMap();
    for (const SpawnEntry& e : _map)
        if (e.type == type) return &e;
    return nullptr;
}

// A record can outlast its animal, for example when the object goes with its scene, so holding a
// record is not enough.
bool VoiceAnimalSpawnManager::IsValid(const SpawnedAnimal& a) const {
    return a.instance && a.speaker;
}

// Returns the record even when its object is gone, unlike Spawned, so callers test IsValid before
// they touch the animal. The IsDefined test keeps the array index in range.
VoiceAnimalSpawnManager::SpawnedAnimal* VoiceAnimalSpawnManager::Live(VoiceAnimalType type) {
    if (!IsDefined(type)) return nullptr;
    auto& slot = _spawnedByType[static_cast<size_t>(type)];
    return slot ? &*slot : nullptr;
}

const VoiceAnimalSpawnManager::SpawnedAnimal* VoiceAnimalSpawnManager::Spawned(
    VoiceAnimalType type) const {
    if (!IsDefined(type)) return nullptr;
    const auto& slot = _spawnedByType[static_cast<size_t>(type)];
    return slot && IsValid(*slot) ? &*slot : nullptr;
}

// --- spawning ---

void VoiceAnimalSpawnManager::TrySpawnFromLastSave() {
    TrySpawnAllFromSave();
}

void VoiceAnimalSpawnManager::TrySpawnAllFromSave() {
    ResolveReferences();
    VoiceAnimalRecorder* r = recorder.get();
    // Voices are loaded through the recorder, so without one nothing is spawned; the saved keys
    // are left as they are.
    if (!r) return;
    if (_map.empty()) BuildMap();
    const PreferenceStore& prefs = engine().prefs();
    // A copy: spawning may not change the map, but the list must not move under the loop.
    const std::vector<SpawnEntry> entries = _map;
    for (const SpawnEntry& entry : entries) {
        const VoiceAnimalType type = entry.type;
        if (!IsDefined(type)) continue;
        if (prefs.GetInt(animal_keys::Key(animal_keys::kSaved, type), 0) != 1) continue;
        // Read before the voice: the income runner pays from these keys even without one.
        const float interval = ReadStoredInterval(type);
        const int money = ReadStoredMoney(type);
        std::string path = prefs.GetString(animal_keys::Key(animal_keys::kVoicePath, type));
        if (path.empty()) path = r->GetRuntimeVoicePathFor(type);
        if (path.empty()) {
            engine().log().Warning(std::string(kTag) + "Saved path is empty for " + Name(type));
            continue;
        }
        std::shared_ptr<AudioClip> clip;
        if (!r->TryLoadVoiceFromPath(path, clip) || !clip) {
            // A save restored into another data folder keeps the old folder in its paths; the
            // kind's own file in this folder still holds its voice.
            const std::string own = r->GetRuntimeVoicePathFor(type);
            // Equal paths mean that this very file has just failed, so it is not tried a second
            // time.
            if (own == path || !r->TryLoadVoiceFromPath(own, clip) || !clip) {
                engine().log().Warning(std::string(kTag) + "Can't load saved voice for " +
                                       Name(type) + " at: " + path);
                continue;
            }
            engine().log().Warning(std::string(kTag) + "Saved voice of " + Name(type) +
                                   " is not at " + path + "; using " + own);
            // SpawnAndStart stores the path it is given, so the next load finds the voice without
            // this detour.
            path = own;
        }
        const std::string name =
            prefs.GetString(animal_keys::Key(animal_keys::kName, type), Name(type));
        // No reveal here: animals coming back from a save appear without moving the camera or
        // hiding the canvas.
        SpawnAndStart(type, clip, name, interval, money, false, path);
    }
}

// Whatever can refuse the spawn is checked before StopAnimal, so a false result leaves the kind's
// present animal alone. On true the record is in its slot, the keys are written and the speak loop
// has been started.
bool VoiceAnimalSpawnManager::SpawnAndStart(VoiceAnimalType type, std::shared_ptr<AudioClip> clip,
                                            std::string displayName, float speakIntervalSeconds,
                                            int moneyPerTick, bool revealAnimal,
                                            std::string savedClipPath) {
    const SpawnEntry* found = IsDefined(type) ? EntryFor(type) : nullptr;
    if (!found || !found->prefab) {
        engine().log().Warning(std::string(kTag) + "Spawn entry missing for " + Name(type) + ".");
        return false;
    }
    // Copied because found points into _map.
    const SpawnEntry entry = *found;
    PreferenceStore& prefs = engine().prefs();

    if (!clip) {
        VoiceAnimalRecorder* r = recorder.get();
        if (!r) {
            engine().log().Warning(std::string(kTag) + "Recorder is null and no clip provided.");
            return false;
        }
        // The path given by the caller comes first, then the stored one, then the recorder's usual
        // path for the kind.
        if (savedClipPath.empty())
            savedClipPath = prefs.GetString(animal_keys::Key(animal_keys::kVoicePath, type),
                                            r->GetRuntimeVoicePathFor(type));
        if (savedClipPath.empty() || !r->TryLoadVoiceFromPath(savedClipPath, clip) || !clip) {
            engine().log().Warning(std::string(kTag) + "No saved voice for " + Name(type) + ".");
            return false;
        }
    }

    // Changes displayName in place and reports whether it had to; the label, the record and the
    // key all use the cleaned name.
    if (CleanAnimalName(displayName))
        engine().log().Warning(std::string(kTag) + "The name of " + Name(type) +
                               " had odd characters or was too long; it reads \"" + displayName +
                               "\" now.");

    // Has to come before the place is loaded: with saveSpawnTransform on it stores where the old
    // animal stands, and an entry with useSavedTransform then puts the new one on the same spot.
    StopAnimal(type);

    GameObject* parent = entry.spawnPoint ? entry.spawnPoint.get() : &gameObject();
    Vec3 position = parent->position();
    Quat rotation = parent->rotation();
    // Without a stored place, or with one that cannot be read, the spawn point's position and
    // rotation stand.
    if (entry.useSavedTransform) {
        Vec3 savedPosition;
        Quat savedRotation;
        if (TryLoadSpawnTransform(type, savedPosition, savedRotation)) {
            position = savedPosition;
            rotation = savedRotation;
        }
    }

    // The spawn point gives the starting place either way; the entry decides only whether the
    // animal also becomes its child.
    GameObject& animal =
        engine().Instantiate(*entry.prefab, entry.parentToSpawnPoint ? parent : nullptr);
    animal.SetPosition(position);
    animal.SetRotation(rotation);
    if (!animal.activeSelf()) animal.SetActive(true);

    VoiceAnimalSpeaker* speaker = animal.GetComponent<VoiceAnimalSpeaker>();
    if (!speaker) speaker = &animal.AddComponent<VoiceAnimalSpeaker>();
    if (!speaker->audioSource) {
        AudioSource* source = animal.GetComponent<AudioSource>();
        speaker->audioSource =
            Ref<AudioSource>(source ? source : &animal.AddComponent<AudioSource>());
    }
    // When no player is found, the speaker keeps the volume target it came with.
    if (GameObject* player = FindPlayerObject(engine()))
        speaker->volumeTarget = Ref<GameObject>(player);

    // A spawner inside the animal is preferred, so that the payout text appears at the animal; the
    // shared one is the fallback and may itself be empty.
    FloatingFadeSpawner* spawner = animal.GetComponentInChildren<FloatingFadeSpawner>(true);
    if (!spawner) spawner = rewardSpawnerFallback.get();

    if (!IsBlank(displayName))
        if (Text* label = animal.GetComponentInChildren<Text>(true)) label->text = displayName;

    float interval = speakIntervalSeconds;
    // Written as a negated comparison because NaN fails it too; zero and negative values also end
    // here, and positive infinity is caught by the second test. A small positive value such as
    // 0.02 passes and is raised to 0.1 in the speak loop.
    if (!(interval > 0) || !std::isfinite(interval))
        interval = std::max(0.1f, defaultSpeakIntervalSeconds);

    SpawnedAnimal record;
    record.type = type;
    record.instance = Ref<GameObject>(&animal);
    record.speaker = Ref<VoiceAnimalSpeaker>(speaker);
    record.rewardSpawner = Ref<FloatingFadeSpawner>(spawner);
    record.clip = clip;
    record.displayName = IsBlank(displayName) ? Name(type) : displayName;
    // A negative amount becomes 0, so the key read by the income runner does not hold a deduction.
    record.moneyPerTick = std::max(0, moneyPerTick);
    record.speakInterval = interval;
    record.lastObservedPosition = animal.position();
    record.lastObservedRotation = animal.rotation();
    record.transformDirty = false;
    _spawnedByType[static_cast<size_t>(type)] = std::move(record);
    // The local record has been moved from, so work goes on with the one in the slot.
    SpawnedAnimal& a = *_spawnedByType[static_cast<size_t>(type)];

    // Stored at once, so an animal that is never moved has a saved place as well.
    if (saveSpawnTransform) SaveSpawnTransform(type, &animal);
    // The stored name is the one given, empty when none was.
    SpawnedAnimal saved = a;
    saved.displayName = displayName;
    SaveAnimalData(saved, savedClipPath);

    StartLoop(type);
    if (revealAnimal) {
        // An earlier reveal must not finish during the new one, since its end would restore the
        // camera and the canvas too soon.
        StopReveal();
        const RoutineId id = StartRoutine(CoRevealAnimal(Ref<GameObject>(&animal)));
        // The routine may already have finished inside StartRoutine and set _revealCo to 0;
        // keeping its id would make a finished reveal look like a running one.
        _revealCo = IsRoutineRunning(id) ? id : 0;
    }
    return true;
}

// A damaged or edited save may hold an interval that is no length of time: NaN or a negative one
// would pay every tenth of a second, an infinite one never. It is said once, and the default is
// stored in its place, so that the income runner reads the repaired value from then on.
float VoiceAnimalSpawnManager::ReadStoredInterval(VoiceAnimalType type) {
    PreferenceStore& prefs = engine().prefs();
    const std::string key = animal_keys::Key(animal_keys::kInterval, type);
    const float stored = prefs.GetFloat(key, defaultSpeakIntervalSeconds);
    // Zero passes as a readable value; SpawnAndStart then replaces it with the default.
    if (std::isfinite(stored) && stored >= 0) return stored;
    const float fallback = std::max(0.1f, defaultSpeakIntervalSeconds);
    engine().log().Warning(std::string(kTag) + key + " holds " + FormatFloat(stored) +
                           ", which is no interval; " + Name(type) + " speaks and earns every " +
                           FormatFloat(fallback) + " s.");
    prefs.SetFloat(key, fallback);
    prefs.Flush();
    return fallback;
}

// A missing key reads as 0 without a warning. A negative one is reported and stored as 0, so the
// next load finds nothing to report.
int VoiceAnimalSpawnManager::ReadStoredMoney(VoiceAnimalType type) {
    PreferenceStore& prefs = engine().prefs();
    const std::string key = animal_keys::Key(animal_keys::kMoney, type);
    const int stored = prefs.GetInt(key, 0);
    if (stored >= 0) return stored;
    engine().log().Warning(std::string(kTag) + key + " holds " + std::to_string(stored) +
                           ", which is no payout; " + Name(type) + " earns nothing.");
    prefs.SetInt(key, 0);
    prefs.Flush();
    return 0;
}

void VoiceAnimalSpawnManager::SaveAnimalData(const SpawnedAnimal& a, const std::string& voicePath) {
    PreferenceStore& prefs = engine().prefs();
    const VoiceAnimalType type = a.type;
    prefs.SetInt(animal_keys::Key(animal_keys::kSaved, type), 1);
    prefs.SetString(animal_keys::Key(animal_keys::kName, type), a.displayName);
    prefs.SetFloat(animal_keys::Key(animal_keys::kInterval, type), a.speakInterval);
    prefs.SetInt(animal_keys::Key(animal_keys::kMoney, type), a.moneyPerTick);
    // An empty path leaves the stored one in place, so saving without a path does not lose the
    // voice.
    if (!voicePath.empty())
        prefs.SetString(animal_keys::Key(animal_keys::kVoicePath, type), voicePath);
    int64_t ticks = 0;
    const std::string stored =
        prefs.GetString(animal_keys::Key(animal_keys::kNextRewardTicks, type));
    // An existing reward time is kept, so respawning a saved animal does not push it back. Only a
    // missing, unreadable or non-positive value is replaced.
    if (!TryParseInt64(stored, ticks) || ticks <= 0) WriteNextRewardTicks(type, a.speakInterval);
    prefs.Flush();
}

void VoiceAnimalSpawnManager::WriteNextRewardTicks(VoiceAnimalType type, float interval) {
    const double seconds = std::max(0.1f, interval);
    // An interval of 10 gives the present tick count plus 10 * kTicksPerSecond; one of 0.02 counts
    // as 0.1. The sum is stored as text, which SaveAnimalData reads back with TryParseInt64.
    const int64_t ticks = engine().UtcNowTicks() +
                          static_cast<int64_t>(seconds * static_cast<double>(kTicksPerSecond));
    engine().prefs().SetString(animal_keys::Key(animal_keys::kNextRewardTicks, type),
                               std::to_string(ticks));
}

// --- confirmation and payouts ---

void VoiceAnimalSpawnManager::OnVoiceConfirmed(VoiceAnimalType confirmedType) {
    std::string path;
    std::shared_ptr<AudioClip> clip;
    if (VoiceAnimalRecorder* r = recorder.get()) {
        path = r->LastSavedPath();
        if (path.empty()) path = r->GetRuntimeVoicePathFor(confirmedType);
        // The file is read back, so the animal speaks what later loads will find; if that fails,
        // the recorder's clip in memory serves for this run.
        if (!r->TryLoadVoiceFromPath(path, clip) || !clip) clip = r->LastClip();
    }
    // These values stand when there is no shop or it has nothing selected: the animal has its
    // kind's name and earns nothing.
    std::string name = Name(confirmedType);
    float interval = std::max(0.1f, defaultSpeakIntervalSeconds);
    int money = 0;
    if (AnimalPurchaseSystem* shop = purchaseSystem.get()) {
        VoiceAnimalType selected{};
        float shopInterval = 0;
        std::string shopName;
        int shopMoney = 0;
        if (shop->TryGetSelectedVoiceData(selected, shopInterval, shopName, shopMoney)) {
            // Only the kind is overruled; the name, interval and money still come from the shop's
            // selection.
            if (selected != confirmedType)
                engine().log().Warning(std::string(kTag) + "Selected type " + Name(selected) +
                                       " differs from confirmed type " + Name(confirmedType) +
                                       ". Confirmed type will be used.");
            name = shopName;
            interval = std::max(0.1f, shopInterval);
            money = std::max(0, shopMoney);
        }
    }
    // A refused spawn ends here, before the shop accepts the animal and before the PP_LAST keys
    // change.
    if (!SpawnAndStart(confirmedType, clip, name, interval, money, true, path)) return;
    // Overwrites the time that SaveAnimalData may have kept, so a newly confirmed voice starts
    // with a full interval.
    WriteNextRewardTicks(confirmedType, interval);
    engine().prefs().Flush();
    if (AnimalPurchaseSystem* shop = purchaseSystem.get()) shop->AcceptAnimal();
    PreferenceStore& prefs = engine().prefs();
    prefs.SetString(PP_LAST_NAME, name);
    prefs.SetFloat(PP_LAST_INTERVAL, interval);
    prefs.SetInt(PP_LAST_MONEY_PER_TICK, money);
    prefs.Flush();
}

// Shows the amount and changes no balance. A saved kind without a living animal can still earn,
// and its payout then passes without a text.
void VoiceAnimalSpawnManager::OnPassiveIncomeRewardGranted(VoiceAnimalType type, int amount) {
    if (amount <= 0) return;
    SpawnedAnimal* a = Live(type);
    if (!a || !IsValid(*a)) return;
    if (FloatingFadeSpawner* spawner = a->rewardSpawner.get())
        spawner->Spawn("+" + std::to_string(amount));
}

// --- positions ---

void VoiceAnimalSpawnManager::SaveSpawnTransform(VoiceAnimalType type, const GameObject* object) {
    if (!object) return;
    PreferenceStore& prefs = engine().prefs();
    prefs.SetInt(animal_keys::Key(animal_keys::kSpawnHas, type), 1);
    prefs.SetString(animal_keys::Key(animal_keys::kSpawnPos, type),
                    animal_keys::FormatPosition(object->position()));
    prefs.SetString(animal_keys::Key(animal_keys::kSpawnRot, type),
                    animal_keys::FormatRotation(object->rotation()));
    prefs.Flush();
}

bool VoiceAnimalSpawnManager::TryLoadSpawnTransform(VoiceAnimalType type, Vec3& position,
                                                    Quat& rotation) const {
    // The outputs start as the origin and no rotation and are set only once both strings have been
    // read, so a failure never leaves half of a stored place in them.
    position = {};
    rotation = Quat{0, 0, 0, 1};
    const PreferenceStore& prefs = engine().prefs();
    if (prefs.GetInt(animal_keys::Key(animal_keys::kSpawnHas, type), 0) != 1) return false;
    const std::string posKey = animal_keys::Key(animal_keys::kSpawnPos, type);
    const std::string rotKey = animal_keys::Key(animal_keys::kSpawnRot, type);
    const std::string pos = prefs.GetString(posKey);
    const std::string rot = prefs.GetString(rotKey);
    Vec3 p;
    Quat q;
    const bool posRead = animal_keys::TryParsePosition(pos, p);
    // The rotation is not parsed when the position has failed, so the warning names the first key
    // that could not be read.
    if (!posRead || !animal_keys::TryParseRotation(rot, q)) {
        const std::string& key = posRead ? rotKey : posKey;
        engine().log().Warning(std::string(kTag) + "Stored place of " + Name(type) + " under " +
                               key + " (\"" + (posRead ? rot : pos) +
                               "\") does not read as numbers; using its spawn point.");
        return false;
    }
    position = p;
    rotation = q;
    return true;
}

// Writes every living animal whether or not it was seen to move, and takes the written place as
// the new reference, so the next Update does not count it as a move.
void VoiceAnimalSpawnManager::SaveAllPositions() {
    if (!saveSpawnTransform) return;
    for (auto& a : _spawnedByType) {
        if (!a) continue;
        GameObject* o = a->instance.get();
        if (!o) continue;
        SaveSpawnTransform(a->type, o);
        a->lastObservedPosition = o->position();
        a->lastObservedRotation = o->rotation();
        a->transformDirty = false;
    }
}

void VoiceAnimalSpawnManager::TrackMovedAnimals() {
    if (!saveSpawnTransform) return;
    bool any = false;
    for (auto& a : _spawnedByType) {
        if (!a) continue;
        GameObject* o = a->instance.get();
        if (!o) continue;
        any = true;
        const Vec3 p = o->position();
        const Quat q = o->rotation();
        // Squared lengths are compared to save the root: with an epsilon of 0.1 the squared
        // distance must exceed 0.01.
        const bool moved = (p - a->lastObservedPosition).SqrLength() >
                               positionChangeEpsilon * positionChangeEpsilon ||
                           AngleBetween(q, a->lastObservedRotation) > rotationChangeEpsilon;
        if (moved) {
            // The reference moves only when the threshold is passed, so slow steps, each below it,
            // add up until they count as a move.
            a->lastObservedPosition = p;
            a->lastObservedRotation = q;
            a->transformDirty = true;
        }
    }
    if (!any) return;
    const Input* input = engine().registry().Find<Input>();
    if (!input) return;
    // Letting go of the left button, or the end or cancelling of any touch, counts as the end of a
    // drag.
    bool released = input->GetMouseButtonUp(0);
    for (int t = 0; !released && t < input->touchCount(); ++t) {
        const Touch::Phase phase = input->GetTouch(t).phase;
        released = phase == Touch::Ended || phase == Touch::Canceled;
    }
    // The dirty marks stay set until a release, so a drag costs one write and not one per frame.
    // An animal moved without any input waits for the next release, pause or quit.
    if (!released) return;
    for (auto& a : _spawnedByType) {
        if (!a || !a->transformDirty) continue;
        GameObject* o = a->instance.get();
        if (!o) continue;
        SaveSpawnTransform(a->type, o);
        a->lastObservedPosition = o->position();
        a->lastObservedRotation = o->rotation();
        a->transformDirty = false;
    }
}

// --- removal ---

void VoiceAnimalSpawnManager::StopAnimal(VoiceAnimalType type) {
    if (!IsDefined(type)) return;
    auto& slot = _spawnedByType[static_cast<size_t>(type)];
    if (!slot) return;
    if (slot->loopCo != 0) StopRoutine(slot->loopCo);
    if (GameObject* o = slot->instance.get()) {
        // The place must be read before the object is destroyed.
        if (saveSpawnTransform) SaveSpawnTransform(type, o);
        engine().Destroy(o);
    }
    slot.reset();
}

// Removes the animals of all kinds, not just one.
void VoiceAnimalSpawnManager::StopCurrent() {
    for (int i = 0; i < kVoiceAnimalTypeCount; ++i) StopAnimal(static_cast<VoiceAnimalType>(i));
    StopReveal();
    // StopReveal cuts the routine off before its last steps, so the camera and the canvas are put
    // back here.
    RestoreCamera();
    if (GameObject* canvas = visualCanvas.get()) canvas->SetActive(true);
}

void VoiceAnimalSpawnManager::StopReveal() {
    if (_revealCo != 0) {
        StopRoutine(_revealCo);
        _revealCo = 0;
    }
}

// Drops records whose object or speaker has gone. Nothing is saved here, so the place written last
// remains the stored one.
void VoiceAnimalSpawnManager::CleanUp() {
    for (auto& a : _spawnedByType)
        if (a && !IsValid(*a)) {
            if (a->loopCo != 0) StopRoutine(a->loopCo);
            a.reset();
        }
}

// --- the speak loop and the reveal ---

void VoiceAnimalSpawnManager::SpeakOnce(VoiceAnimalType type) {
    SpawnedAnimal* a = Live(type);
    if (!a || !IsValid(*a) || !a->clip) return;
    a->speaker->Speak(a->clip);
}

void VoiceAnimalSpawnManager::StartLoop(VoiceAnimalType type) {
    SpawnedAnimal* a = Live(type);
    if (!a) return;
    a->loopCo = 0;
    const RoutineId id = StartRoutine(SpeakLoop(type));
    // The routine can end inside StartRoutine, for instance when the animal has no clip, so the
    // record is looked up again and only a running id is kept. OnEnable reads 0 as having no loop.
    if (SpawnedAnimal* still = Live(type)) still->loopCo = IsRoutineRunning(id) ? id : 0;
}

Routine VoiceAnimalSpawnManager::SpeakLoop(VoiceAnimalType type) {
    // Also true when the animal has gone, so that the waits below end and the loop can notice it.
    auto silent = [this, type] {
        const SpawnedAnimal* a = Live(type);
        return !a || !IsValid(*a) || !a->speaker->IsSpeaking();
    };
    {
        const SpawnedAnimal* a = Live(type);
        if (!a || !IsValid(*a) || !a->clip) co_return;
    }
    if (playImmediatelyOnSpawn) {
        SpeakOnce(type);
        co_await WaitUntil{silent};
    }
    for (;;) {
        const SpawnedAnimal* a = Live(type);
        if (!a) co_return;
        // The pause begins when the voice has ended: an interval of 10 and a voice of 3 seconds
        // give a start about every 13 seconds. The interval is read anew each round.
        co_await WaitForSecondsRealtime{std::max(0.1f, a->speakInterval)};
        // The pointer from before the wait may lead to a record that has since been emptied or
        // replaced.
        a = Live(type);
        if (!a || !IsValid(*a)) co_return;
        SpeakOnce(type);
        co_await WaitUntil{silent};
    }
}

Routine VoiceAnimalSpawnManager::CoRevealAnimal(Ref<GameObject> animal) {
    if (!animal) {
        _revealCo = 0;
        co_return;
    }
    if (GameObject* canvas = visualCanvas.get()) canvas->SetActive(false);
    FocusCamera(*animal);
    // Counted in real time, so the reveal ends even while the game's clock is stopped; a negative
    // setting counts as 0.
    co_await WaitForSecondsRealtime{std::max(0.0f, focusAnimalSeconds)};
    // Runs even if the animal vanished during the wait, so the camera does not stay on a lost
    // target.
    RestoreCamera();
    if (GameObject* canvas = visualCanvas.get()) canvas->SetActive(true);
    _revealCo = 0;
}

void VoiceAnimalSpawnManager::FocusCamera(GameObject& animal) {
    if (CameraFollowClamp2D* camera = cameraFollow.get()) camera->SetTarget(&animal);
}

void VoiceAnimalSpawnManager::RestoreCamera() {
    if (CameraFollowClamp2D* camera = cameraFollow.get()) camera->RestoreDefaultTarget(true);
}

}  // namespace farm
