/*
 * Publishes methods of the animal components to scripts under string names. Many are bound
 * straight from a member pointer; the rest get a handler that checks the argument count, converts
 * the JSON values and only then acts on the component. A handler that rejects its arguments
 * returns false before changing anything, and `error` carries the reason.
 * RegisterAnimalsOperations is the entry point and has the helpers add their handlers to the same
 * table.
 */
#include "animals/animals_operations.h"

#include <string>

#include "animals/animal_purchase_system.h"
#include "animals/base_animals.h"
#include "animals/voice_animal_passive_income_runner.h"
#include "animals/voice_animal_recorder.h"
#include "animals/voice_animal_spawn_manager.h"
#include "animals/voice_animal_speaker.h"
#include "animals/voice_animal_type.h"

namespace farm {

namespace {

/// Scripts choose the animal being recorded as the shop does in code: by setting the public
/// field `animalType`. Not one of the recorder's own operations.
void BindAnimalTypeSetter(Operations& ops) {
    using R = VoiceAnimalRecorder;
    ops.AddFor<R>("SetAnimalType", [](Component& c, const Json& args, std::string& error) -> bool {
        size_t given = 0;
        // The count is checked before args[0] is read, so the handler does not index a missing
        // argument.
        if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
        VoiceAnimalType type{};
        // IsDefined is asked as well, so that a converted value outside the known kinds does not
        // reach the recorder.
        if (!Operations::Convert(args[0], type) || !IsDefined(type)) {
            error = "argument 1 is not an animal type (Dog..Elk or 0..14)";
            return false;
        }
        // The cast is not checked at run time: it relies on AddFor<R> naming the same class, so
        // the two must change together.
        static_cast<R&>(c).animalType = type;
        return true;
    });
}

/// The spawn manager's SpawnAndStart without a clip (a script has none): the voice comes from
/// `savedClipPath`, or from the animal's stored path.
void BindSpawnAndStart(Operations& ops) {
    using M = VoiceAnimalSpawnManager;
    ops.AddFor<M>("SpawnAndStart", [](Component& c, const Json& args, std::string& error) -> bool {
        size_t given = 0;
        // The path is optional. `given` tells the two forms apart, and args[5] is read only when
        // six arguments came.
        if (!Operations::CountArgs(args, 5, 6, given, error)) return false;
        VoiceAnimalType type{};
        std::string name, path;
        float interval = 0;
        int money = 0;
        bool reveal = false;
        // The chain stops at the first value that does not convert, and nothing is passed on until
        // all have. One message covers every failure, so it spells out the whole argument list.
        if (!Operations::Convert(args[0], type) || !IsDefined(type) ||
            !Operations::Convert(args[1], name) || !Operations::Convert(args[2], interval) ||
            !Operations::Convert(args[3], money) || !Operations::Convert(args[4], reveal) ||
            (given == 6 && !Operations::Convert(args[5], path))) {
            error = "expects (type, name, interval, money, reveal[, path])";
            return false;
        }
        static_cast<M&>(c).SpawnAndStart(type, nullptr, name, interval, money, reveal, path);
        return true;
    });
}

/// The income runner's timer operations act on the one runner.
void BindRunnerTimers(Operations& ops) {
    using P = VoiceAnimalPassiveIncomeRunner;
    ops.AddFor<P>("ResetAnimalTimer", [](Component& c, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 2, 2, given, error)) return false;
        VoiceAnimalType type{};
        float seconds = 0;
        if (!Operations::Convert(args[0], type) || !Operations::Convert(args[1], seconds)) {
            error = "expects (type, seconds)";
            return false;
        }
        // The component serves only to reach its engine: the timer functions are static, so no
        // cast is needed here or in the next handler.
        P::ResetAnimalTimer(c.engine(), type, seconds);
        return true;
    });
    ops.AddFor<P>("RemoveAnimalTimer", [](Component& c, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
        VoiceAnimalType type{};
        if (!Operations::Convert(args[0], type)) {
            error = "argument 1 is not an animal type";
            return false;
        }
        P::RemoveAnimalTimer(c.engine(), type);
        return true;
    });
}

}  // namespace

void RegisterAnimalsOperations(Operations& ops) {
    using R = VoiceAnimalRecorder;
    // The strings are what scripts depend on: a C++ method can be renamed freely as long as its
    // string stays the same.
    ops.Bind("Record", &R::Record);
    ops.Bind("PlayPreview", &R::PlayPreview);
    ops.Bind("Confirm", &R::Confirm);
    ops.Bind("CancelOverwriteSession", &R::CancelOverwriteSession);
    BindAnimalTypeSetter(ops);

    ops.Bind("StopSpeak", &VoiceAnimalSpeaker::StopSpeak);
    // Read-only queries, for scenarios to keep with "result".
    ops.Bind("IsSpeaking", &VoiceAnimalSpeaker::IsSpeaking);
    ops.Bind("GetDistanceVolume", &VoiceAnimalSpeaker::GetDistanceVolume);
    ops.Bind("GetCurrentAudibleVolume", &VoiceAnimalSpeaker::GetCurrentAudibleVolume);

    using S = AnimalPurchaseSystem;
    // These names repeat those in AnimalPurchaseSystem::Declare, so an operation added to one list
    // concerns the other.
    ops.Bind("ShowAnimal", &S::ShowAnimal);
    ops.Bind("BuySelectedAnimal", &S::BuySelectedAnimal);
    ops.Bind("OpenRecordForSelectedUnlockedAnimal", &S::OpenRecordForSelectedUnlockedAnimal);
    ops.Bind("RefreshSelectedUI", &S::RefreshSelectedUI);
    ops.Bind("AcceptAnimal", &S::AcceptAnimal);
    ops.Bind("IsUnlocked", &S::IsUnlocked);
    ops.Bind("UnlockedCount", &S::UnlockedCount);
    ops.Bind("HasPendingPurchase", &S::HasPendingPurchase);
    ops.Bind("GetDisplayName", &S::GetDisplayName);

    using M = VoiceAnimalSpawnManager;
    ops.Bind("TrySpawnAllFromSave", &M::TrySpawnAllFromSave);
    ops.Bind("TrySpawnFromLastSave", &M::TrySpawnFromLastSave);
    ops.Bind("StopCurrent", &M::StopCurrent);
    BindSpawnAndStart(ops);
    BindRunnerTimers(ops);

    ops.Bind("ActiveTablet", &BaseAnimals::ActiveTablet);
    ops.Bind("SelectAnimal", &BaseAnimals::SelectAnimal);
}

}  // namespace farm
