#pragma once
// On the player: several times a second looks for usable objects around a check point, picks the
// best by priority and then by distance to its collider's edge, shows its prompt and enables the
// interact button; the button uses the picked object.
#include <vector>

#include "core/game_settings_ui.h"
#include "platform/handle.h"
#include "platform/physics2d.h"
#include "platform/ui.h"
#include "world/interactable_2d.h"

namespace farm {

class PlayerInteract2D : public Component {
  public:
    static constexpr const char* kTypeName = "PlayerInteract2D";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<PlayerInteract2D>& d);

    Ref<GameObject> checkPoint;  ///< centre of the search; the player's own position when unset
    float interactRadius = 1.25f;
    LayerMask interactableMask = 0;
    Ref<GameObject> promptRoot;
    Ref<Image> promptImage;
    Ref<Text> promptText;
    Ref<Button> interactButton;
    float refreshInterval = 0.05f;  ///< seconds of unscaled time
    int maxResults = 12;            ///< 0 or below counts as 1

    PlayerInteract2D() = default;
    PlayerInteract2D(const PlayerInteract2D& o);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    /// The object the button would use now (nullptr when none).
    Interactable2D* current() const { return _current.get(); }
    /// Chooses the current object and redraws the prompt now.
    void RefreshCurrentInteractable();
    void UpdatePrompt();
    void OnInteractButtonClicked();

  private:
    void HidePrompt();

    std::vector<Collider2D*> _results;
    Ref<Interactable2D> _current;
    double _nextRefreshTime = 0;
    Subscription _click;
    Subscription _languageChanged;
};

}  // namespace farm
