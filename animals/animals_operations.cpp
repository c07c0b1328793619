#include "animals/animals_operations.h"

#include <string>

#include "animals/voice_animal_recorder.h"
#include "animals/voice_animal_type.h"

namespace farm {

namespace {

/// Scripts choose the animal being recorded as the shop does in code: by setting the public
/// field `animalType`. Not one of the recorder's own operations.
void BindAnimalTypeSetter(Operations& ops) {
    using R = VoiceAnimalRecorder;
    ops.AddFor<R>("SetAnimalType", [](Component& c, const Json& args, std::string& error) -> bool {
        size_t given = 0;
        if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
        VoiceAnimalType type{};
        if (!Operations::Convert(args[0], type) || !IsDefined(type)) {
            error = "argument 1 is not an animal type (Dog..Elk or 0..14)";
            return false;
        }
        static_cast<R&>(c).animalType = type;
        return true;
    });
}

}  // namespace

void RegisterAnimalsOperations(Operations& ops) {
    using R = VoiceAnimalRecorder;
    ops.Bind("Record", &R::Record);
    ops.Bind("PlayPreview", &R::PlayPreview);
    ops.Bind("Confirm", &R::Confirm);
    ops.Bind("CancelOverwriteSession", &R::CancelOverwriteSession);
    BindAnimalTypeSetter(ops);
}

}  // namespace farm
