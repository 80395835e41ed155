#include "steps/sneaker/sole_dirt/sole_dirt_player.h"

#include <algorithm>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tools/dirt_chunk.h"

namespace sole_dirt {

namespace {
constexpr int kLumpsPerStroke = 2;
constexpr float kPixelsPerSecond = 1000;  // across the sole (some 500 px) in half a second
constexpr float kShortestStroke = 0.3f;
constexpr float kOvershoot = 0.35f;  // past each lump by this share of the way to it

// Where the blade shows: the middle of the spatula's box.
std::optional<eng::Vec2> BladeOnScreen(const eng::GameObject& spatula) {
    const auto* box = spatula.GetComponent<eng::BoxCollider>();
    const eng::Vec3 centre = box ? spatula.transform().TransformPoint(box->center) : spatula.transform().Position();
    return autoplay::ScreenPointOf(centre);
}

// The lumps a player sees still stuck to the sole, where they show.
std::vector<eng::Vec2> StuckLumps(const eng::GameObject& shoe) {
    std::vector<eng::Vec2> lumps;
    for (const eng::Rigidbody* body : shoe.GetComponentsInChildren<eng::Rigidbody>())
        if (dirt_chunk::AttachedBody(body->gameObject()))
            if (const auto pixel = autoplay::ScreenPointOf(body->transform().Position())) lumps.push_back(*pixel);
    return lumps;
}
}  // namespace

std::optional<autoplay::Gesture> ScrapeStroke(const eng::GameObject& spatula, const eng::GameObject& shoe) {
    const std::optional<eng::Vec2> blade = BladeOnScreen(spatula);
    std::vector<eng::Vec2> lumps = StuckLumps(shoe);
    if (!blade || lumps.empty()) return std::nullopt;
    std::vector<eng::Vec2> path{*blade};
    float length = 0;
    for (int i = 0; i < kLumpsPerStroke && !lumps.empty(); ++i) {
        const eng::Vec2 from = path.back();
        const auto next = std::min_element(lumps.begin(), lumps.end(), [&](const eng::Vec2& a, const eng::Vec2& b) {
            return glm::distance(a, from) < glm::distance(b, from);
        });
        // Through the lump and a little past it, as a scrape goes.
        const eng::Vec2 past = *next + (*next - from) * kOvershoot;
        length += glm::distance(from, past);
        path.push_back(past);
        lumps.erase(next);
    }
    return autoplay::Drag(path, std::max(kShortestStroke, length / kPixelsPerSecond));
}

}  // namespace sole_dirt
