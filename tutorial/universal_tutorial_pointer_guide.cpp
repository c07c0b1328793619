/*
 * Once a frame this finds the first open panel and the control the tutorial's open step asks for
 * on it, then places the world pointer, the panel arrow and the talking form from those two. The
 * arrow goes before the form, because the form keeps clear of the arrow's new rectangle. The
 * geometry sits in functions that work only on screen rectangles, with y growing upward; the
 * placing methods read the scene, call them and move each piece by the gap between its wanted and
 * its measured centre. The homes of the caption and the form are remembered between frames, so
 * that one frame's shift does not become the next one's starting point.
 */
#include "tutorial/universal_tutorial_pointer_guide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/render.h"

namespace farm {

namespace {

/// Form sizes tried when no place of its own size is clear, largest first; the smallest keeps
/// its hint (28 units) at the game's smallest font (20).
constexpr float kFormScales[] = {1.0f, 0.86f, 0.72f};
/// Degrees of the arrow's turn to point down (negative) or up: a quarter turn exactly.
constexpr float kDown = 90;

// The area both rectangles share, zero when they only touch. For {0, 0, 10, 10} and {8, 6, 10, 10}
// the shared part is 2 wide and 4 high, so 8.
float OverlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Half a pixel of slack on each side, so a place computed flush with the screen's edge is not
// refused for float rounding.
bool Inside(const Rect& r, const Rect& screen) {
    constexpr float kNoise = 0.5f;
    return r.x >= screen.x - kNoise && r.y >= screen.y - kNoise &&
           r.x + r.width <= screen.x + screen.width + kNoise &&
           r.y + r.height <= screen.y + screen.height + kNoise;
}

void SetShown(GameObject& o, bool shown) {
    if (o.activeSelf() != shown) o.SetActive(shown);
}

/// The candidate places of a form of `size`: where it lives, the same height mirrored to the
/// screen's bottom, then the four corners.
std::array<Rect, 6> Places(Rect screen, Rect home, Vec2 size, float margin) {
    const float centreX = home.x + home.width / 2 - size.x / 2;
    // A smaller form keeps its top edge level with the home's: a home at y 500 and 200 high, tried
    // 144 high, starts at 556.
    const float top = home.y + home.height - size.y;
    // The home's gap to the top of the screen is used again at the bottom, but never less than
    // `margin`: on a 1080 high screen a home ending at 1000 leaves 80, so the mirrored form starts
    // at y 80.
    const float bottom =
        screen.y + std::max(margin, screen.y + screen.height - (home.y + home.height));
    const float left = screen.x + margin;
    const float right = screen.x + screen.width - margin - size.x;
    return {{{centreX, top, size.x, size.y},
             {centreX, bottom, size.x, size.y},
             {left, top, size.x, size.y},
             {right, top, size.x, size.y},
             {left, screen.y + margin, size.x, size.y},
             {right, screen.y + margin, size.x, size.y}}};
}

}  // namespace

// Both values are computed at the moment of the dump and are a null Json when there is no open
// panel or no asked control.
void TutorialPointerGuide::Declare(Declaration<TutorialPointerGuide>& d) {
    d.Dump("openPanel", [](const TutorialPointerGuide& g, Json& v) {
        const GameObject* open = g.OpenPanel();
        v = open ? Json(open->Path()) : Json();
    });
    d.Dump("askedControl", [](const TutorialPointerGuide& g, Json& v) {
        const RectTransform* control = g.AskedControl();
        v = control ? Json(control->gameObject().Path()) : Json();
    });
}

bool TutorialPointerGuide::Overlaps(const Rect& a, const Rect& b) {
    return OverlapArea(a, b) > 0;
}

Vec2 TutorialPointerGuide::PointerPlace(Rect screen, Vec2 head, Vec2 feet, Vec2 box) {
    // The box stands with its lower edge on `head`. With a screen 1080 high, `head` at 1000 and a
    // box of 120, its top would reach 1120, so it hangs from `feet` instead.
    Vec2 centre{head.x, head.y + box.y / 2};
    if (centre.y + box.y / 2 > screen.y + screen.height) centre = {feet.x, feet.y - box.y / 2};
    // A box larger than the screen counts as the screen's size. The two clamp limits then meet in
    // the middle; otherwise the lower would exceed the upper, which std::clamp does not allow.
    const float halfW = std::min(box.x, screen.width) / 2;
    const float halfH = std::min(box.y, screen.height) / 2;
    centre.x = std::clamp(centre.x, screen.x + halfW, screen.x + screen.width - halfW);
    centre.y = std::clamp(centre.y, screen.y + halfH, screen.y + screen.height - halfH);
    return centre;
}

TutorialPointerGuide::ArrowPlace TutorialPointerGuide::ArrowBeside(Rect screen, Rect control,
                                                                   Vec2 arrow, float margin,
                                                                   std::span<const Rect> others) {
    const Vec2 c = control.Center();
    // Only the places over and under the control use this x, so for a control near the screen's
    // side the arrow slides inward. The places at its left and right keep the control's own
    // height.
    const float x = std::clamp(c.x, screen.x + arrow.x / 2, screen.x + screen.width - arrow.x / 2);
    // Not a quarter turn exactly: SDL's software renderer draws a textured quad that lands on the
    // pixel axes as a plain upright copy, so the arrow would point sideways.
    const std::array<ArrowPlace, 4> places{{
        {{control.x - margin - arrow.x / 2, c.y}, 0},
        {{control.x + control.width + margin + arrow.x / 2, c.y}, 180},
        {{x, control.y + control.height + margin + arrow.y / 2}, -kDown},
        {{x, control.y - margin - arrow.y / 2}, kDown},
    }};
    auto box = [&](const ArrowPlace& p) {
        return Rect{p.centre.x - arrow.x / 2, p.centre.y - arrow.y / 2, arrow.x, arrow.y};
    };
    const ArrowPlace* firstInside = nullptr;
    // The array's order is the order of preference. A place that is on the screen but covers
    // another control is remembered once, as the second choice.
    for (const ArrowPlace& p : places) {
        const Rect r = box(p);
        if (!Inside(r, screen)) continue;
        if (!firstInside) firstInside = &p;
        if (std::none_of(others.begin(), others.end(),
                         [&](const Rect& o) { return Overlaps(r, o); }))
            return p;
    }
    // With no place wholly on the screen the arrow goes over the control, even if part of it is
    // cut off.
    return firstInside ? *firstInside : places[2];
}

Rect TutorialPointerGuide::PlaceForm(Rect screen, Rect home, Rect panel,
                                     std::span<const Rect> keepClear, float margin) {
    if (!Overlaps(home, panel)) return home;
    // Sums the overlap with each rectangle to keep clear; where those overlap one another, the
    // shared part counts twice.
    auto covered = [&](const Rect& r) {
        float area = 0;
        for (const Rect& k : keepClear) area += OverlapArea(r, k);
        return area;
    };
    // Off the panel at the largest size that fits; else clear of what has to stay in reach and
    // over as little of the rest of the panel as can be; else covering the least of those.
    Rect best = home;
    // Infinity lets the first place inside the screen replace `home`, whatever it covers. `home`
    // is returned only if no place at any size fits the screen.
    float bestKept = std::numeric_limits<float>::infinity();
    float bestPanel = std::numeric_limits<float>::infinity();
    for (float scale : kFormScales)
        for (const Rect& r :
             Places(screen, home, {home.width * scale, home.height * scale}, margin)) {
            if (!Inside(r, screen)) continue;
            const float onPanel = OverlapArea(r, panel);
            // A place off the panel wins at once; `keepClear` is weighed only among places that
            // touch the panel.
            if (onPanel <= 0) return r;
            const float kept = covered(r);
            // What must stay in reach counts first, the panel only on a tie: covering 0 of the
            // kept parts and 9000 of the panel beats covering 50 and 2000. On a full tie the
            // earlier place stays, which is also the larger or the preferred one.
            if (kept < bestKept || (kept == bestKept && onPanel < bestPanel)) {
                best = r;
                bestKept = kept;
                bestPanel = onPanel;
            }
        }
    return best;
}

// The order of `panels` decides when several are shown at once: the first active one is the open
// one.
const TutorialPointerGuide::Panel* TutorialPointerGuide::OpenEntry() const {
    for (const Panel& p : panels)
        if (const GameObject* o = p.panel.get(); o && o->activeInHierarchy()) return &p;
    return nullptr;
}

GameObject* TutorialPointerGuide::OpenPanel() const {
    const Panel* open = OpenEntry();
    return open ? open->panel.get() : nullptr;
}

RectTransform* TutorialPointerGuide::AskedControl() const {
    const GameObject* open = OpenPanel();
    const UniversalTutorial2D* t = tutorial.get();
    if (!open || !t || !t->isTutorialRunning()) return nullptr;
    const int index = t->currentStepIndex();
    // The index can lie outside the list of steps, so it is checked before use.
    if (index < 0 || index >= static_cast<int>(t->steps.size())) return nullptr;
    const std::string& id = t->steps[static_cast<size_t>(index)].stepId;
    for (const Ask& ask : asks) {
        // Several entries may name the same step and panel; if none of one entry's controls is
        // shown, the search goes on to the next.
        if (ask.stepId != id || ask.panel.get() != open) continue;
        for (const Ref<RectTransform>& c : ask.controls)
            if (RectTransform* rect = c.get(); rect && rect->gameObject().activeInHierarchy())
                return rect;
    }
    return nullptr;
}

void TutorialPointerGuide::LateUpdate() {
    const Panel* open = OpenEntry();
    RectTransform* control = open ? AskedControl() : nullptr;
    PlaceWorldPointer(open != nullptr);
    PlacePanelArrow(open, control);
    PlaceTalkingForm(open, control);
}

void TutorialPointerGuide::PlaceWorldPointer(bool panelOpen) {
    UniversalTutorial2D* t = tutorial.get();
    // Done before the checks below, so the tutorial's arrow is held back or let go even when there
    // is no pointer, player or camera to place it with.
    if (t) t->HoldArrowBack(panelOpen);
    RectTransform* pointer = worldPointer.get();
    const GameObject* who = player.get();
    Camera* camera = Camera::Main(engine());
    if (panelOpen || !pointer || !who || !camera) return;
    const Screen& screen = engine().Get<Screen>();
    const Vec3 feet = who->position();
    const Vec2 head = camera->WorldToScreenPoint(feet + headOffset).xy();
    const Vec2 under = camera->WorldToScreenPoint(feet + feetOffset).xy();
    // The arrow's square with its distance beside it (the turning art would make the box
    // wobble); the caption over them keeps inside the screen on its own.
    Rect box = pointer->ScreenRect();
    if (const Text* distance = t ? t->distanceText.get() : nullptr;
        distance && distance->gameObject().activeSelf())
        if (const RectTransform* part = distance->GetComponent<RectTransform>()) {
            const Rect r = part->ScreenRect();
            // Both far edges are taken before box.x and box.y move; computed afterwards, they
            // would be off by that move.
            const float x1 = std::max(box.x + box.width, r.x + r.width);
            const float y1 = std::max(box.y + box.height, r.y + r.height);
            box.x = std::min(box.x, r.x);
            box.y = std::min(box.y, r.y);
            box.width = x1 - box.x;
            box.height = y1 - box.y;
        }
    const Rect screenBox{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    Text* caption = t ? t->targetLabelText.get() : nullptr;
    RectTransform* captionRect = caption ? caption->GetComponent<RectTransform>() : nullptr;
    if (captionRect) {
        // The caption's home is read once, before this code first shifts it. Putting it back each
        // frame keeps last frame's sideways shift from adding up and gives the measurement below a
        // fixed base.
        if (!_captionHomeTaken) {
            _captionHome = captionRect->anchoredPosition;
            _captionHomeTaken = true;
        }
        captionRect->anchoredPosition = _captionHome;
        // Room for the caption over the arrow: the arrow goes under the feet sooner.
        const float over =
            captionRect->ScreenRect().y + captionRect->ScreenRect().height - (box.y + box.height);
        if (over > 0) box.height += over;
    }
    const Vec2 centre = PointerPlace(screenBox, head, under, {box.width, box.height});
    // Moved by a difference of centres, so the pointer's pivot need not be its centre.
    pointer->SetScreenPosition(pointer->ScreenPosition() + (centre - box.Center()));
    if (captionRect && caption->gameObject().activeSelf()) {
        const Rect r = captionRect->ScreenRect();
        // Pushes the caption back inside the screen sideways: 300 wide at x 1700 on a 1920 wide
        // screen, it moves left by 80. A caption wider than the screen starts at 0, as the clamp's
        // upper limit is then 0.
        const float width = std::min(r.width, screenBox.width);
        const float x = std::clamp(r.x, 0.0f, screenBox.width - width);
        if (x != r.x)
            captionRect->SetScreenPosition(captionRect->ScreenPosition() + Vec2{x - r.x, 0});
    }
}

void TutorialPointerGuide::PlacePanelArrow(const Panel* open, RectTransform* control) {
    RectTransform* arrow = panelArrow.get();
    if (!arrow) return;
    // Done before the return below, so the arrow disappears as soon as no control is asked for.
    SetShown(arrow->gameObject(), control != nullptr);
    if (!control || !open || !open->panel.get()) return;
    // The panel's other controls, so that the arrow lies beside the asked one, not over another.
    std::array<Rect, kMaxOthers> others{};
    size_t count = 0;
    // A walk of the panel's tree with a fixed stack, so it allocates nothing. At most kMaxOthers
    // objects wait on the stack and as many rectangles are collected; what goes beyond that is not
    // considered.
    std::array<const GameObject*, kMaxOthers> stack{};
    size_t depth = 0;
    stack[depth++] = open->panel.get();
    while (depth > 0) {
        const GameObject* o = stack[--depth];
        // Skipping the asked control also skips its children, so a button inside it does not count
        // as an obstacle. Hidden branches take no room and are skipped whole.
        if (o == &control->gameObject() || !o->activeInHierarchy()) continue;
        if (o->GetComponent<Button>() || o->GetComponent<InputField>())
            if (const RectTransform* r = o->GetComponent<RectTransform>(); r && count < kMaxOthers)
                others[count++] = r->ScreenRect();
        for (const auto& child : o->children())
            if (depth < kMaxOthers) stack[depth++] = child.get();
    }
    const Screen& screen = engine().Get<Screen>();
    const Rect box = arrow->ScreenRect();
    // The box of a turned arrow is square enough that its larger side stands for both.
    const float side = std::max(box.width, box.height);
    const ArrowPlace place = ArrowBeside(
        {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)},
        control->ScreenRect(), {side, side}, margin, std::span<const Rect>(others.data(), count));
    // Turned first, then measured: turning can move the box's centre when the pivot is elsewhere,
    // and the move below reads the turned box.
    arrow->gameObject().SetLocalRotation(Quat::FromEulerZ(place.angle));
    arrow->SetScreenPosition(arrow->ScreenPosition() +
                             (place.centre - arrow->ScreenRect().Center()));
}

// Undoes the last move, so that PlaceTalkingForm measures the form's home at full size. The scale
// goes back to 1 even when another writer's position is kept.
void TutorialPointerGuide::RestoreForm(RectTransform& form) {
    // Another writer (the layout of a resized window) wins: its place is the new home.
    if (form.anchoredPosition == _formWritten) form.anchoredPosition = _formHome;
    if (form.gameObject().localScale() != Vec3{1, 1, 1}) form.gameObject().SetLocalScale({1, 1, 1});
    _formMoved = false;
}

void TutorialPointerGuide::PlaceTalkingForm(const Panel* open, RectTransform* control) {
    UniversalTutorial2D* t = tutorial.get();
    GameObject* formObject = t ? t->talkingForm.get() : nullptr;
    RectTransform* form = formObject ? formObject->GetComponent<RectTransform>() : nullptr;
    if (!form) return;
    // Comes before the returns below, so a form that was moved goes home in the first frame after
    // the panel closes.
    if (_formMoved) RestoreForm(*form);
    const RectTransform* panelRect =
        open && open->panel.get() ? open->panel->GetComponent<RectTransform>() : nullptr;
    if (!panelRect || !formObject->activeInHierarchy()) return;

    const Screen& screen = engine().Get<Screen>();
    const Rect home = form->ScreenRect();
    // Room for exactly the three possible entries: the close button, the asked control and the
    // panel arrow.
    std::array<Rect, 3> keep{};
    size_t kept = 0;
    if (const RectTransform* close = open->closeButton.get();
        close && close->gameObject().activeInHierarchy())
        keep[kept++] = close->ScreenRect();
    if (control) keep[kept++] = control->ScreenRect();
    if (const RectTransform* arrow = panelArrow.get();
        arrow && arrow->gameObject().activeInHierarchy())
        keep[kept++] = arrow->ScreenRect();
    const Rect place =
        PlaceForm({0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)}, home,
                  panelRect->ScreenRect(), std::span<const Rect>(keep.data(), kept), margin);
    // A form without width is left alone, as the scale below divides by it.
    if (place == home || home.width <= 0) return;

    _formHome = form->anchoredPosition;
    // PlaceForm shrinks both sides alike, so the width alone gives the scale: 576 for a home of
    // 800 is 0.72.
    const float scale = place.width / home.width;
    formObject->SetLocalScale({scale, scale, 1});
    // Scaling turns the box about its pivot; the pivot then moves with the box.
    const Rect scaled = form->ScreenRect();
    form->SetScreenPosition(form->ScreenPosition() + (place.Center() - scaled.Center()));
    // Read back after the move, so the exact comparison in RestoreForm holds as long as nobody
    // else has written the position.
    _formWritten = form->anchoredPosition;
    _formMoved = true;
}

}  // namespace farm
