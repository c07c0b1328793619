/*
 * Switches a tablet panel to its selection screen and swaps the picture shown for an animal;
 * scripts reach both actions through the operations declared here.
 */
#include "animals/base_animals.h"
#include "platform/operations.h"

namespace farm {

void BaseAnimals::Declare(Declaration<BaseAnimals>& d) {
    d.Operation("ActiveTablet", &BaseAnimals::ActiveTablet);
    d.Operation("SelectAnimal", &BaseAnimals::SelectAnimal);
}

void BaseAnimals::ActiveTablet() {
    if (GameObject* o = objectRecordAnimal.get()) o->SetActive(false);
    if (GameObject* o = objectSelectAnimal.get()) o->SetActive(true);
    if (GameObject* o = objectTablet.get()) o->SetActive(true);
}

// With three sprites, 2 is the last index accepted; -1 is refused while still signed, before the
// cast could make it huge.
void BaseAnimals::SelectAnimal(int animal) {
    Image* image = imgAnimal.get();
    if (!image || animal < 0 || animal >= static_cast<int>(spriteAnimal.size())) return;
    image->sprite = spriteAnimal[static_cast<size_t>(animal)];
}

}  // namespace farm
