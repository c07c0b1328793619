#pragma once
// Escape, the phone's back key and a game controller's B close the top panel, as its own close
// button would: the button is clicked, so the panel closes with everything its close does. Panels
// are listed top first; the first open one decides. A listed panel without a close button (a form
// that wants an answer) takes the key and nothing closes. While a panel is open, a controller's A
// is the panel's (see ConfirmOnTopPanel). Panels are named by path: some (the
// consent form, the video) are made while the game runs.
#include <string>
#include <vector>

#include "platform/game_object.h"

namespace farm {

class BackKeyCloser : public Component {
  public:
    static constexpr const char* kTypeName = "BackKeyCloser";
    /// Its operations for scripts.
    static void Declare(Declaration<BackKeyCloser>& d);

    /// The keys that close, by the names SDL gives them.
    static constexpr const char* kEscapeKey = "Escape";
    static constexpr const char* kBackKey = "AC Back";

    struct Entry {
        std::string panel;        ///< open while active in the hierarchy
        std::string closeButton;  ///< empty: the panel is closed only by its own answer
        /// What a game controller's A presses while the panel is on top (a notice's OK); empty:
        /// A does nothing there.
        std::string confirmButton = {};
    };
    /// Top first.
    std::vector<Entry> panels;

    /// Closes the top open panel; false when none is open or it has no close button.
    bool CloseTopPanel();
    /// A game controller's A while a panel is open: presses the top panel's confirm button, if
    /// it has one it can press. True when a panel is open (A is the panel's, not the world's).
    bool ConfirmOnTopPanel();

    void Update() override;
};

}  // namespace farm
