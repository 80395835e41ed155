#pragma once
// What the four mask brushes (sponge, sole cleaner, paint gun, polisher) share: bind to a target's
// mask, work on a private copy of it while pressed, count the pixels that reach done, report
// progress and the finish from inside the pass, and drift away when sent off.
//
// Each tool declares its own fields and says how it differs through its Settings(); the logic
// lives here once. A pass joins its hit to the last pass's along the way the ray swept, so a
// stroke stays whole however long the frame; time-based work is shared out along it. The material's own mask is never written: the target's material is given the
// copy instead.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace eng {
class Material;
class Texture;
}  // namespace eng

class textureBrush : public eng::Component {
public:
    // Layers of the targets, set at bind and required of every hit.
    static constexpr int kPaintLayer = 21;   // paint gun and sponge
    static constexpr int kPolishLayer = 23;  // polisher and sole cleaner

    // Binds to `texObject`'s mask: the target goes to the brush's layer, the brush copies the
    // "_MaskTex" texture of its renderer's material and counts towards `winPercent` of its pixels.
    // A target without renderer, material or mask is refused with a warning; the brush stays as it was.
    void SetTextureObject(eng::GameObject* texObject, float winPercent);
    // The paint gun's, polisher's and cleaner's switch (the sponge has its own, which picks an emitter).
    void StartPressed() { SetPressed(true, false); }
    void EndPressed() { SetPressed(false, false); }
    // Drifts off along the camera's right and is destroyed a second later; still works if pressed.
    void MoveMeOutAndDestroy();
    void DestroyMe();

    void Update() override;

    bool IsPressed() const { return Peek().pressed; }
    bool IsMovingOut() const { return Peek().moveOut; }
    // The copy the brush works on (null before the bind) and the pixels counted as done.
    const std::shared_ptr<eng::Texture>& WorkingCopy() const { return Peek().copyTex; }
    int WorkPixels() const { return Peek().workPixels; }

protected:
    enum class Stamp { softDisc, rings, columns, none };
    struct Settings {
        int layer = kPaintLayer;
        bool startBlack = false;    // the copy starts all black instead of with the mask's pixels
        bool uploadAtBind = false;  // the copy is uploaded at bind...
        bool assignAtBind = false;  // ...and put in place of the mask at bind
        bool countColumns = false;  // the target counts columns (W), not pixels (W x H)
        Stamp stamp = Stamp::softDisc;
        int radius = 0;                          // disc and rings, pixels
        float edgeStart = 0, edgeEnd = 0;        // soft disc: white inside edgeStart, black at edgeEnd
        bool countWrites = false;                // soft disc: count step after every write
        float ringGain = 0;                      // rings: red gained per second by each sample
        int blockWidth = 0, blockHeight = 0;     // columns: size of the white strip
        const std::vector<eng::Color>* blockColors = nullptr;
        float headOffset = 0;  // > 0: after each pass the head rides this far off the surface
    };
    // The tool's own fields that the shared logic works on.
    struct BrushFields {
        bool& moveOut;
        bool& pressed;
        eng::Handle<eng::GameObject>& meshObj;
        std::shared_ptr<eng::Texture>& maskTexture;
        std::shared_ptr<eng::Texture>& copyTex;
        int& startPixels;
        int& workPixels;
        eng::physics::RaycastHit& hit;
        float& winCoef;
        eng::Callbacks<>& finish;
        eng::Callbacks<float>& progress;
    };

    virtual Settings BrushSettings() const = 0;
    virtual BrushFields Fields() = 0;
    // The object whose particle emitter a press switches; `water` picks the sponge's rinse.
    virtual eng::GameObject* Emitter(bool water) const = 0;
    // After the copy is made: the tool prepares what it needs of the mask's size.
    virtual void Bound(int width, int height) {}

    void SetPressed(bool on, bool water);
    // The point raycast: seats the head on the surface when the ray meets a target in the layer.
    void SensRaycastToPoint();

    // A stamp is paid for in every pass (a disc of radius r touches (2r + 1)^2 pixels, the strip is
    // allocated whole), so its size is a content rule: no larger than a mask can use.
    static constexpr double kMaxStampRadius = 1024;
    static constexpr int kMaxStripSide = 8192;  // a texture's largest side
    static constexpr int kMaxStripPixels = 1 << 20;
    // Load errors naming the field for a radius outside 0..kMaxStampRadius and a strip too large.
    static void CheckRadius(const char* field, double radius, eng::LoadContext& ctx);
    static void CheckStrip(int width, int height, eng::LoadContext& ctx);

    // Named methods every brush offers to delayed calls and wiring.
    template <class T>
    static void ReflectMethods(eng::TypeBuilder<T>& t) {
        t.Method("MoveMeOutAndDestroy", &T::MoveMeOutAndDestroy).Method("DestroyMe", &T::DestroyMe);
    }

    // A stroke reaches back to the last pass at most this many stamp radii; farther off it starts anew.
    static constexpr float kMaxJoinRadii = 16;
    // Rays cast to follow one pass's sweep at most, and the finest part of it they halve down to.
    static constexpr int kMaxSweepRays = 64;
    static constexpr float kFinestSweepStep = 1.0f / 128;

private:
    // A point of a pass's stroke, in pixels of the copy: the last pass's end (stamped then), one
    // that starts a line, or one that continues the line from the point before it (beside it
    // even across a wrapped edge).
    enum class Link { lastPass, starts, joins };
    struct StrokePoint {
        eng::Vec2 pixel;
        Link link;
    };
    // Where the last pass touched, for this one to join.
    struct StrokeEnd {
        bool touching = false;  // false: nothing to join
        eng::Vec3 origin{0}, direction{0};
        eng::Vec2 pixel{0};
    };
    // The pixels a stamp reaches, each once, in the order it first reached them, with the nearest
    // squared distance to the line (discs) or the summed gain (rings) of each.
    struct PassArea {
        int left = 0, bottom = 0, width = 0, height = 0;
        float startValue = 0;
        std::vector<float> value;  // NaN: not reached
        std::vector<int> order;
        void Reset(int left, int bottom, int right, int top, float start);
        float& At(int x, int y);  // `start` when first reached
        // Taken out before the writes: a handler raised while counting may bind the brush anew.
        std::vector<std::pair<glm::ivec2, float>> Take() const;
    };

    BrushFields Peek() const { return const_cast<textureBrush*>(this)->Fields(); }
    // One pass: the ray from the tool along its forward axis, the stamps along the stroke where it
    // meets a target of the layer, and the changed rectangles of the copy uploaded and put in place.
    void BrushPass();
    // The stroke from the last pass's end to `hit`, followed with rays between the two so that a
    // stroke that left the target, or jumped across a seam of its mask, is broken there; `parts`
    // gets the other objects of the layer that it crossed.
    std::vector<StrokePoint> StrokeFrom(const StrokeEnd& last, const eng::physics::RaycastHit& hit, const eng::Vec2& size,
                                        const Settings& s, std::vector<eng::GameObject*>& parts) const;
    // Stamp centres along a stroke, a quarter of `radius` apart.
    static std::vector<eng::Vec2> StampCentres(const std::vector<StrokePoint>& stroke, float radius);
    static float StrokeRadius(const Settings& s);
    // A ray that meets a mesh collider in `layer` first.
    static bool HitsTarget(const eng::Vec3& origin, const eng::Vec3& direction, int layer, eng::physics::RaycastHit& hit);
    void StampSoftDiscs(BrushFields& f, eng::Texture& copy, const Settings& s, const std::vector<StrokePoint>& stroke);
    void StampLine(BrushFields& f, eng::Texture& copy, const Settings& s, std::span<const StrokePoint> line);
    void StampRings(BrushFields& f, eng::Texture& copy, const Settings& s, const std::vector<eng::Vec2>& centres);
    void StampColumns(BrushFields& f, eng::Texture& copy, const Settings& s, float px, float py);
    // After a write: counts it when `done`, then raises the finish or the progress.
    void CountStep(BrushFields& f, bool done);

    StrokeEnd strokeEnd_;
    PassArea area_;
};
