/*
 * Samples keyframed curves, turns play time into clip time, lists the events a step passes, and
 * loads clips from JSON. LoadClip fills the fields by reflection and runs Validate before handing
 * the clip out. The playback methods build on the rules checked there: a length above zero,
 * strictly rising key times, and ordered events within the clip. A clip put together in code has
 * to meet the same rules.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

ENG_REGISTER(AnimationClip)

void ClipCurve::Reflect(TypeBuilder<ClipCurve>& t) {
    t.Field("path", &ClipCurve::path).Field("property", &ClipCurve::property).Field("keys", &ClipCurve::keys);
}

void ClipEvent::Reflect(TypeBuilder<ClipEvent>& t) {
    t.Field("time", &ClipEvent::time).Field("method", &ClipEvent::method);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
    t.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events);
}

// Finds the first key later than `time` and interpolates from the key before it. The two early
// returns ensure that both exist, and strictly rising times keep the divisor above zero. Keys at 0
// and 0.5 s holding 0 and 90 give k = 0.4 and the value 36 at 0.2 s.
Vec3 ClipCurve::Sample(float time) const {
    if (keys.empty()) return Vec3(0);
    if (time <= keys.front().x) return Vec3(keys.front().y, keys.front().z, keys.front().w);
    if (time >= keys.back().x) return Vec3(keys.back().y, keys.back().z, keys.back().w);
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Vec4& k) { return t < k.x; });
    const Vec4& b = *next;
    const Vec4& a = *(next - 1);
    const float k = (time - a.x) / (b.x - a.x);
    return Vec3(a.y, a.z, a.w) + (Vec3(b.y, b.z, b.w) - Vec3(a.y, a.z, a.w)) * k;
}

float AnimationClip::LocalTime(double elapsed) const {
    if (elapsed <= 0) return 0;
    if (!loop) return static_cast<float>(std::min<double>(elapsed, length));
    // An exact multiple of the length wraps to 0, so a looping clip of 1 s shows its first pose at
    // 1.0 s, not its last.
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
}

void AnimationClip::EventsBetween(double from, double to, bool includeFrom, std::vector<const ClipEvent*>& out) const {
    // With a length of 0, pass * len would never grow past `to` and the loop below would not end.
    if (events.empty() || to < from || length <= 0) return;
    // Open at `from` and closed at `to`, so two steps that meet at an event's time report it once.
    auto passed = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (!loop) {
        for (const ClipEvent& e : events)
            if (passed(e.time)) out.push_back(&e);
        return;
    }
    // A huge step (a hitch) fires at most a bounded number of passes: the most recent ones.
    constexpr double kMaxPasses = 64;
    if (to - from > kMaxPasses * length) {
        from = to - kMaxPasses * length;
        includeFrom = true;
    }
    const double len = length;
    // An event at the very end of one pass and one at the start of the next both count.
    for (double pass = std::max(0.0, std::floor(from / len) - 1); pass * len <= to; pass += 1)
        for (const ClipEvent& e : events)
            if (passed(pass * len + e.time)) out.push_back(&e);
}

void AnimationClip::Validate(LoadContext& ctx) const {
    // The negated comparison refuses NaN as well, and so does the one for key times below.
    if (!(length > 0)) {
        FieldScope scope(ctx, "length");
        ctx.Fail("a clip needs a length above 0 seconds");
    }
    for (size_t c = 0; c < curves.size(); ++c) {
        FieldScope curve(ctx, "curves[" + std::to_string(c) + "]");
        FieldScope keysField(ctx, "keys");
        if (curves[c].keys.empty()) ctx.Fail("a curve needs at least one key");
        for (size_t k = 1; k < curves[c].keys.size(); ++k)
            if (!(curves[c].keys[k].x > curves[c].keys[k - 1].x)) {
                FieldScope key(ctx, static_cast<size_t>(k));
                ctx.Fail("key times must rise");
            }
    }
    for (size_t i = 0; i < events.size(); ++i) {
        FieldScope event(ctx, "events[" + std::to_string(i) + "]");
        if (events[i].method.empty()) {
            FieldScope method(ctx, "method");
            ctx.Fail("an event needs a method name");
        }
        // Both ends of the clip are allowed and events may share a time; a step backwards is
        // refused.
        if (events[i].time < 0 || events[i].time > length || (i > 0 && events[i].time < events[i - 1].time)) {
            FieldScope time(ctx, "time");
            ctx.Fail("event times lie within the clip's length, in rising order");
        }
    }
}

namespace {

std::shared_ptr<Asset> LoadClip(const Json& doc, LoadContext& ctx) {
    auto clip = std::make_shared<AnimationClip>();
    AnimationClip::StaticType().LoadFields(static_cast<Object*>(clip.get()), doc, ctx, {"type"});
    clip->Validate(ctx);
    return clip;
}

// The constant exists for its initialiser, which registers the loader during static initialisation
// without a call from elsewhere.
const bool kClipLoader = [] {
    assets::RegisterJsonLoader(AnimationClip::StaticType(), LoadClip);
    return true;
}();

}  // namespace
}  // namespace eng
