/*
 * Holds the settings captions, in the order English, Russian, Spanish, Portuguese, and attaches
 * such texts to scene objects.
 */
#include "scenes/texts.h"

namespace farm::texts {

Translations SettingsTitle() {
    return {"Settings", "Настройки", "Ajustes", "Configurações"};
}

Translations MusicCaption() {
    return {"Music", "Музыка", "Música", "Música"};
}

Translations SoundCaption() {
    return {"Sound", "Звук", "Sonido", "Som"};
}

Translations LanguageCaption() {
    return {"Language", "Язык", "Idioma", "Idioma"};
}

Translations CommunityCaption() {
    return {"Community", "Сообщество", "Comunidad", "Comunidade"};
}

LocalizedLabel& AddLocalized(GameObject& object, Translations text) {
    // A Text already there is kept with its font and colour, so style the label before calling
    // this.
    if (!object.GetComponent<Text>()) object.AddComponent<Text>();
    auto& label = object.AddComponent<LocalizedLabel>();
    label.text = std::move(text);
    return label;
}

}  // namespace farm::texts
