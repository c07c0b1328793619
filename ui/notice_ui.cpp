/*
 * Draws a uniformly random index and copies that notice's text for the current language into the
 * label, once in Awake and again on each ShowRandomNotice call.
 */
#include "ui/notice_ui.h"

#include "core/game_settings_ui.h"
#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

void NoticeUI::Declare(Declaration<NoticeUI>& d) {
    d.Operation("ShowRandomNotice", &NoticeUI::ShowRandomNotice);
}

NoticeUI::NoticeUI() : _random(std::random_device{}()) {}

// Seeded afresh, since a copied generator state would make the clone repeat its source's picks.
NoticeUI::NoticeUI(const NoticeUI& o)
    : Component(o), noticeText(o.noticeText), notices(o.notices), _random(std::random_device{}()) {}

void NoticeUI::Awake() {
    ShowRandomNotice();
}

void NoticeUI::ShowRandomNotice() {
    Text* label = noticeText.get();
    // An empty list has to stop here: size() - 1 below would wrap round to the largest size_t.
    if (!label || notices.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, notices.size() - 1);
    const NoticeItem& item = notices[pick(_random)];
    using L = GameSettingsUI::GameLanguage;
    switch (GameSettingsUI::CurrentLanguage(engine())) {
        case L::Portuguese:
            label->text = item.portuguese;
            break;
        case L::Spanish:
            label->text = item.spanish;
            break;
        case L::Russian:
            label->text = item.russian;
            break;
        default:
            label->text = item.english;
            break;
    }
}

}  // namespace farm
