#include "animals/voice_animal_spawn_manager.h"
#include "animals/voice_animal_speaker.h"
#include "art/sprite_names.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics2d.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/ui_build.h"
#include "ui/floating_fade_spawner.h"
#include "ui/follow_world_point.h"
#include "world/drag_to_move_2d.h"
#include "world/world_layers.h"
#include "world/y_sort.h"

namespace farm {

namespace {

constexpr Vec2 kAnimalSize{1.3f, 1.3f};  ///< world units
constexpr Vec3 kNameOffset{0, 0.9f, 0};  ///< the name floats over the animal's head
/// Where a payout text appears: clear above the name, so that it never rises through it.
constexpr Vec3 kRewardStart = kNameOffset + Vec3{0, 0.65f, 0};
constexpr float kRewardRise = -0.9f;  ///< world units: the text rises as it fades
constexpr Vec2 kNameBox{320, 48};
constexpr Vec2 kRewardBox{200, 60};

constexpr const char* kTemplatesPath = "AnimalTemplates";
constexpr const char* kTopBarPath = "Canvas/TopBar";

/// A world label: a canvas on a world object whose text keeps over that object on screen.
Text& BuildWorldLabel(Engine& engine, GameObject& parent, const char* name, Vec2 box,
                      float fontSize, Color color, Vec3 offset) {
    GameObject& holder = engine.CreateObject(name, &parent);
    holder.AddComponent<Canvas>();
    GameObject& element = MakeUi(engine, "Text", holder, UiBox::Pinned({0.5f, 0.5f}, {0, 0}, box));
    Text& text = AddText(element, "", fontSize, Text::Align::Center, color);
    text.bold = true;
    text.wrap = false;
    element.AddComponent<FollowWorldPoint>().offset = offset;
    return text;
}

/// The payout text the animals' spawners clone: it rises from the animal and fades.
GameObject& BuildRewardText(Engine& engine, GameObject& templates) {
    Text& text = BuildWorldLabel(engine, templates, "RewardText", kRewardBox, 44, palette::kAmount,
                                 {0, 0, 0});
    text.text = "+0";
    return *text.gameObject().parent();
}

/// One kind's animal: its sprite, voice, name label and payout spawner.
GameObject& BuildTemplate(Engine& engine, GameObject& templates, int kind, GameObject& rewardText,
                          GameObject& animals) {
    const VoiceAnimalType type = static_cast<VoiceAnimalType>(kind);
    GameObject& animal = engine.CreateObject(VoiceAnimalTypeName(type), &templates);
    auto& renderer = animal.AddComponent<SpriteRenderer>();
    renderer.sprite = Art(engine, sprite_names::Animal(kind));
    renderer.drawSize = kAnimalSize;
    AudioSource& source = animal.AddComponent<AudioSource>();
    source.ducksOthers = true;  // the player's own voice is heard over the effects and the tune
    auto& speaker = animal.AddComponent<VoiceAnimalSpeaker>();
    speaker.audioSource = &source;
    speaker.spriteRenderer = &renderer;
    speaker.defaultSprite = renderer.sprite;
    speaker.talkingSprite = Art(engine, sprite_names::AnimalTalk(kind));
    // The listener: the voices grow louder as the player walks up to an animal.
    if (GameObject* player = engine.Find(farm_layout::kPlayerPath)) speaker.volumeTarget = player;

    // Picked up by a press on its body and put down on the farm's drop areas only.
    animal.layer = world_layers::kDraggable;
    auto& body = animal.AddComponent<BoxCollider2D>();
    body.size = {kAnimalSize.x * 0.8f, kAnimalSize.y * 0.8f};
    body.isTrigger = true;  // the player walks past, not into, an animal
    auto& drag = animal.AddComponent<DragToMove2D>();
    drag.validDropMask = world_layers::kDropAreaMask;
    drag.blockedDropMask = world_layers::kNoDropMask;

    // The name label comes first among the children: the spawn manager names the first label.
    // Near the farm's top edge it stays readable below the top bar.
    Text& name =
        BuildWorldLabel(engine, animal, "NameLabel", kNameBox, 30, palette::kText, kNameOffset);
    if (GameObject* bar = engine.Find(kTopBarPath))
        name.gameObject().GetComponent<FollowWorldPoint>()->keepBelow =
            bar->GetComponent<RectTransform>();

    // Sorted by its feet, as the player is: by its centre it would go behind a player standing
    // above it whose feet are lower than that centre.
    GameObject& feet = engine.CreateObject("Feet", &animal);
    feet.SetLocalPosition(Vec3(Vec2{0, -kAnimalSize.y / 2}));
    animal.AddComponent<YSort>().pivot = &feet;

    GameObject& point = engine.CreateObject("RewardSpawner", &animal);
    point.SetLocalPosition(kRewardStart);
    auto& spawner = point.AddComponent<FloatingFadeSpawner>();
    spawner.prefab = &rewardText;
    spawner.parent = &animals;
    spawner.moveDistance = kRewardRise;
    spawner.duration = 1;
    return animal;
}

}  // namespace

void BuildAnimalsArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& animals = farm_layout::Spot(engine, farm_layout::kAnimalsPath, {0, 0});

    // Templates stay hidden; their clones are shown where the animals stand.
    GameObject& templates = engine.CreateObject(kTemplatesPath);
    templates.SetActive(false);
    GameObject& rewardText = BuildRewardText(engine, templates);

    auto& manager =
        engine.CreateObject("AnimalSpawnManager").AddComponent<VoiceAnimalSpawnManager>();
    if (scene.canvas) manager.visualCanvas = scene.canvas;
    // Every template has its own spawner; this one stands in for a template without.
    auto& fallback = animals.AddComponent<FloatingFadeSpawner>();
    fallback.prefab = &rewardText;
    fallback.parent = &animals;
    fallback.moveDistance = kRewardRise;
    manager.rewardSpawnerFallback = &fallback;

    for (int kind = 0; kind < kVoiceAnimalTypeCount; ++kind) {
        const VoiceAnimalType type = static_cast<VoiceAnimalType>(kind);
        GameObject& spawn =
            engine.CreateObject(std::string(VoiceAnimalTypeName(type)) + "Spawn", &animals);
        spawn.SetPosition(Vec3(farm_layout::kAnimalSpawns[static_cast<size_t>(kind)]));
        VoiceAnimalSpawnManager::SpawnEntry entry;
        entry.type = type;
        entry.spawnPoint = &spawn;
        entry.prefab = &BuildTemplate(engine, templates, kind, rewardText, animals);
        entry.parentToSpawnPoint = true;  // the animals live under World/Animals
        manager.spawns.push_back(entry);
    }
}

}  // namespace farm
