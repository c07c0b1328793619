#pragma once
// Keeps a label over a world object no wider than the room to the next such object on screen
// (the plots' labels in a row): on a narrow screen the world shrinks faster than the canvas, and
// labels of their full width would touch and run into one another.
#include "platform/engine.h"
#include "platform/ui.h"

namespace farm {

class FitBetweenNeighbours : public Component {
  public:
    static constexpr const char* kTypeName = "FitBetweenNeighbours";
    /// Its values for the scene dump.
    static void Declare(Declaration<FitBetweenNeighbours>& d);

    /// The object the label stands over.
    Ref<GameObject> target;
    /// From the target to its neighbour, world units.
    Vec3 toNeighbour{1, 0, 0};
    /// Canvas units kept free between this label and the neighbour's.
    float gap = 24;
    /// The label's own width, kept where there is room for it.
    float maxWidth = 320;

    /// Sizes the label now.
    void Fit();
    void Awake() override;
    void LateUpdate() override;

    /// The width it gave the label, canvas units.
    float width() const { return _width; }

  private:
    float _width = -1;
};

}  // namespace farm
