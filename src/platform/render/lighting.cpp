/*
 * Sums ambient, key and fill light tinted by the surface colour, then adds an untinted rim.
 */
#include "platform/render/lighting.h"

#include <algorithm>
#include <cmath>

namespace eng {

const LightRig& DefaultLightRig() {
    static const LightRig rig;
    return rig;
}

Vec3 LitColor(const LightRig& rig, const Vec3& albedo, const Vec3& n, const Vec3& toViewer) {
    const float key = std::max(glm::dot(n, rig.keyDirection), 0.0f);
    const float fill = std::max(glm::dot(n, rig.fillDirection), 0.0f);
    const Vec3 ambient = glm::mix(rig.ambientGround, rig.ambientSky, n.y * 0.5f + 0.5f);
    // Clamping keeps the base of pow within 0..1: facing the viewer gives 0, edge-on or beyond
    // gives 1.
    const float rim = std::pow(1.0f - std::clamp(glm::dot(n, toViewer), 0.0f, 1.0f), rig.rimPower);
    return albedo * (ambient + rig.keyColor * (rig.keyIntensity * key) + rig.fillColor * fill) + rig.rimColor * rim;
}

}  // namespace eng
