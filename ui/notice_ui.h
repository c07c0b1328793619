#pragma once
// Puts one randomly chosen notice, in the current game language, into a label when created.
#include <random>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class NoticeUI : public Component {
  public:
    static constexpr const char* kTypeName = "NoticeUI";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<NoticeUI>& d);

    struct NoticeItem {
        std::string english;
        std::string russian;
        std::string spanish;
        std::string portuguese;
    };

    Ref<Text> noticeText;
    std::vector<NoticeItem> notices;

    NoticeUI();
    /// A clone copies the label and the notices, and draws its own random numbers.
    NoticeUI(const NoticeUI& o);

    void Awake() override;

    /// A random notice in the current language; the language's own text even when it is empty.
    void ShowRandomNotice();

  private:
    std::minstd_rand _random;
};

}  // namespace farm
