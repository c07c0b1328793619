/*
 * Fills the operation table with the names under which UI component methods can be called. Most
 * names bind straight to a member function, while ShowError has a handler of its own because its
 * argument may be left out.
 */
#include "ui/ui_operations.h"

#include <string>

#include "ui/error_ui.h"
#include "ui/fit_to_text.h"
#include "ui/floating_fade_spawner.h"
#include "ui/keep_view_width.h"
#include "ui/notice_ui.h"
#include "ui/panel_switcher.h"
#include "ui/place_after_text.h"
#include "ui/screen_layout.h"

namespace farm {

namespace {

/// A button passes no message (an empty error text); a script may pass one.
void BindShowError(Operations& ops) {
    ops.AddFor<ErrorUI>("ShowError", [](Component& c, const Json& args, std::string& error) {
        size_t given = 0;
        // The count comes first, so `args[0]` is read below only when an argument was really
        // given.
        if (!Operations::CountArgs(args, 0, 1, given, error)) return false;
        std::string message;
        // No argument and an explicit null both leave `message` empty; only a value that does not
        // convert is an error.
        if (given == 1 && !args[0].is_null() && !Operations::Convert(args[0], message)) {
            error = "argument 1 has the wrong type";
            return false;
        }
        static_cast<ErrorUI&>(c).ShowError(std::move(message));
        return true;
    });
}

}  // namespace

void RegisterUiOperations(Operations& ops) {
    ops.Bind("ShowGroup", &PanelSwitcher::ShowGroup);
    ops.Bind("HideAll", &PanelSwitcher::HideAll);

    ops.Bind("ShowLoading", &ErrorUI::ShowLoading);
    BindShowError(ops);
    ops.Bind("ShowCongratulation", &ErrorUI::ShowCongratulation);
    ops.Bind("ShowUpdate", &ErrorUI::ShowUpdate);
    ops.Bind("HideCheckAndReset", &ErrorUI::HideCheckAndReset);

    ops.Bind("ShowRandomNotice", &NoticeUI::ShowRandomNotice);

    ops.Bind("Spawn", &FloatingFadeSpawner::Spawn);

    ops.Bind("IsNarrow", &ScreenLayout::IsNarrow);
    ops.Bind("SizeFor", &KeepViewWidth::SizeFor);
    // Refresh is bound twice, for two component types, so the name alone does not identify the
    // method.
    ops.Bind("Refresh", &PlaceAfterText::Refresh);
    ops.Bind("Refresh", &FitToText::Refresh);
}

}  // namespace farm
