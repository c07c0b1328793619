#pragma once
// The animal tablet panel: opens the tablet on its selection screen and shows the chosen
// animal's picture.
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace farm {

class BaseAnimals : public Component {
  public:
    static constexpr const char* kTypeName = "BaseAnimals";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<BaseAnimals>& d);

    Ref<Image> imgAnimal;
    std::vector<SpriteRef> spriteAnimal;
    Ref<GameObject> objectTablet;
    Ref<GameObject> objectSelectAnimal;
    Ref<GameObject> objectRecordAnimal;

    /// The record screen hidden, the selection screen and the tablet shown.
    void ActiveTablet();
    /// The picture of animal `animal`; an index outside the sprites changes nothing.
    void SelectAnimal(int animal);
};

}  // namespace farm
