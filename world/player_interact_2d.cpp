/*
 * Keeps one chosen object in `_current` and mirrors it to the prompt and the button. Update runs
 * the search and then the redraw, at most once per refreshInterval. A click uses the object first
 * and then runs the same pair, so the prompt shows the result at once. A language change only
 * redraws.
 */
#include "world/player_interact_2d.h"
#include "platform/engine.h"
#include "platform/operations.h"

#include <algorithm>
#include <span>

namespace farm {

void PlayerInteract2D::Declare(Declaration<PlayerInteract2D>& d) {
    // The interact button's click, for wiring another button to it.
    d.Operation("OnInteractButtonClicked", &PlayerInteract2D::OnInteractButtonClicked);
}

// Copies the settings alone: the chosen object, the timer, the hit buffer and both subscriptions
// start empty, because the subscribed lambdas hold the `this` of the object that made them.
PlayerInteract2D::PlayerInteract2D(const PlayerInteract2D& o)
    : Component(o),
      checkPoint(o.checkPoint),
      interactRadius(o.interactRadius),
      interactableMask(o.interactableMask),
      promptRoot(o.promptRoot),
      promptImage(o.promptImage),
      promptText(o.promptText),
      interactButton(o.interactButton),
      refreshInterval(o.refreshInterval),
      maxResults(o.maxResults) {}

void PlayerInteract2D::Awake() {
    _results.assign(static_cast<size_t>(std::max(1, maxResults)), nullptr);
    if (Button* b = interactButton.get())
        _click = b->onClick.Subscribe([this] { OnInteractButtonClicked(); });
    HidePrompt();
}

void PlayerInteract2D::OnEnable() {
    _languageChanged = GameSettingsUI::LanguageChanged(engine()).Subscribe(
        [this](GameSettingsUI::GameLanguage) { UpdatePrompt(); });
}

void PlayerInteract2D::OnDisable() {
    _languageChanged.reset();
}

void PlayerInteract2D::OnDestroy() {
    _click.reset();
}

void PlayerInteract2D::Update() {
    double now = engine().time().unscaledTime;
    if (now < _nextRefreshTime) return;
    // Counted from now, not from the missed due time, so a long frame is followed by one search,
    // not a burst.
    _nextRefreshTime = now + refreshInterval;
    RefreshCurrentInteractable();
    UpdatePrompt();
}

void PlayerInteract2D::RefreshCurrentInteractable() {
    GameObject* centreObject = checkPoint.get();
    if (!centreObject) centreObject = &gameObject();
    Vec2 centre = centreObject->position().xy();
    std::span<Collider2D*> hits(_results);
    int count =
        Physics2D::Of(engine()).OverlapCircle(centre, interactRadius, interactableMask, hits);
    Interactable2D* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        Collider2D* col = hits[static_cast<size_t>(i)];
        Interactable2D* it = col->gameObject().GetComponentInParent<Interactable2D>();
        if (!it || !it->CanInteract()) continue;
        // Squared distance is enough for comparing: an edge point (0.3, 0.4) away gives 0.25.
        Vec2 d = col->ClosestPoint(centre) - centre;
        float distance = d.x * d.x + d.y * d.y;
        // Priority 1 at the rim beats priority 0 close by; on a full tie the first hit stays.
        if (!best || it->priority > best->priority ||
            (it->priority == best->priority && distance < bestDistance)) {
            best = it;
            bestDistance = distance;
        }
    }
    _current = best;
    // The buffer holds raw pointers, so none is kept beyond the search.
    std::fill(_results.begin(), _results.end(), nullptr);
}

void PlayerInteract2D::HidePrompt() {
    if (GameObject* root = promptRoot.get()) root->SetActive(false);
    if (Image* image = promptImage.get()) image->sprite = nullptr;
    if (Text* text = promptText.get()) text->text.clear();
    if (Button* b = interactButton.get()) b->interactable = false;
}

void PlayerInteract2D::UpdatePrompt() {
    Interactable2D* it = _current.get();
    if (!it || !it->CanInteract()) {
        HidePrompt();
        return;
    }
    if (GameObject* root = promptRoot.get(); root && !root->activeSelf()) root->SetActive(true);
    if (Image* image = promptImage.get()) image->sprite = it->PromptSprite();
    if (Text* text = promptText.get()) text->text = it->GetPromptText();
    if (Button* b = interactButton.get()) b->interactable = true;
}

void PlayerInteract2D::OnInteractButtonClicked() {
    // The choice may be a refresh interval old, so whether it can be used is asked again.
    if (Interactable2D* it = _current.get(); it && it->CanInteract()) it->Interact();
    RefreshCurrentInteractable();
    UpdatePrompt();
}

}  // namespace farm
