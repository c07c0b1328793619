/*
 * Advances a clock by frame time and speed, and turns the object from its starting rotation by a
 * triangle wave of that clock.
 */
#include "effects/endless_z_rotation.h"
#include "platform/engine.h"

#include <cmath>

namespace farm {

float EndlessZRotation::AngleAt(float timeValue, float maxAngle) {
    // r runs from 0 to 2 and repeats; with maxAngle 20, times 0, 0.5, 1 and 1.5 give -20, 0, 20
    // and 0.
    const float r = timeValue - 2 * std::floor(timeValue / 2);
    const float p = 1 - std::fabs(r - 1);
    return -maxAngle + 2 * maxAngle * p;
}

void EndlessZRotation::Awake() {
    startRotation = useLocalRotation ? gameObject().localRotation() : gameObject().rotation();
}

void EndlessZRotation::Update() {
    timeValue += engine().time().deltaTime * speed;
    const Quat turned = startRotation * Quat::FromEulerZ(AngleAt(timeValue, maxAngle));
    if (useLocalRotation)
        gameObject().SetLocalRotation(turned);
    else
        gameObject().SetRotation(turned);
}

}  // namespace farm
