// Textures described in JSON (".json" beside the ".png" ones):
//   {"type": "Texture", "procedural": "gradient", "width": 4, "height": 256,
//    "from": [0.9, 0.8, 0.6], "to": [0.5, 0.7, 0.9], "direction": "vertical"}
//   "solid": color; "gradient": from, to, direction; "noise": seed, cells, octaves, persistence,
//   low, high; "stripes": colors, stripeWidth, angle; "spots": the noise's members for the ground,
//   then "layers" of spots, each with count, radius [min, max], aspect [min, max], colors,
//   alpha [min, max], softness, wobble, rim, rimColor, highlight, highlightColor; or "icon": a
//   VectorIcon drawn at the size.
// Every kind takes "width", "height" (64 by default), "filterPoint" and "mipmaps".
#include "platform/render/image/texture_asset.h"

#include "platform/render/image/icon.h"
#include "platform/render/image/json_params.h"
#include "platform/render/image/procedural.h"
#include "platform/render/texture.h"

ENG_ENUM(eng::image::GradientDirection, {"vertical", 0}, {"horizontal", 1})

namespace eng::image {

namespace {
constexpr int kMaxNoiseCells = 4096, kMaxNoiseOctaves = 12;
// The spots' pixel visits (each spot covers its square of twice its reach) stay within this.
constexpr double kMaxSpotWork = double(1 << 26);

NoiseOptions ReadNoise(JsonParams& params) {
    NoiseOptions o;
    o.seed = static_cast<uint64_t>(params.AtLeast<int64_t>("seed", 0, 1));
    // Each octave doubles the cells of the last; the finest lattice stays within kMaxNoiseCells.
    o.cells = params.Between("cells", 1, kMaxNoiseCells, o.cells);
    o.octaves = params.Between("octaves", 1, kMaxNoiseOctaves, o.octaves);
    if (o.cells << (o.octaves - 1) > kMaxNoiseCells)
        params.Fail("octaves", "makes more than " + std::to_string(kMaxNoiseCells) + " cells across");
    o.persistence = params.Get<float>("persistence", o.persistence);
    o.low = params.Get<Color>("low", o.low);
    o.high = params.Get<Color>("high", o.high);
    return o;
}

// A [min, max] pair with floor <= min <= max <= ceiling.
Vec2 ReadRange(JsonParams& p, const std::string& name, Vec2 fallback, float floor, float ceiling) {
    const Vec2 range = p.Get<Vec2>(name, fallback);
    if (!(range.x >= floor && range.y >= range.x && range.y <= ceiling))
        p.Fail(name, "expected [min, max] with " + std::to_string(floor) + " <= min <= max <= " + std::to_string(ceiling));
    return range;
}

std::vector<SpotLayer> ReadSpotLayers(JsonParams& params) {
    LoadContext& ctx = params.Context();
    FieldScope scope(ctx, "layers");
    const Json& list = params.Raw("layers");
    if (!list.is_array() || list.empty()) ctx.Fail("expected a list of spot layers");
    std::vector<SpotLayer> layers;
    double work = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        FieldScope item(ctx, i);
        JsonParams p(list[i], ctx, {});
        SpotLayer l;
        l.count = p.Between("count", 0, 100000, l.count);
        const Vec2 radius = ReadRange(p, "radius", {l.minRadius, l.maxRadius}, 0.5f, float(kMaxTextureSide));
        const Vec2 aspect = ReadRange(p, "aspect", {l.minAspect, l.maxAspect}, 1, 100);
        const Vec2 alpha = ReadRange(p, "alpha", {l.minAlpha, l.maxAlpha}, 0, 1);
        l.minRadius = radius.x, l.maxRadius = radius.y;
        l.minAspect = aspect.x, l.maxAspect = aspect.y;
        l.minAlpha = alpha.x, l.maxAlpha = alpha.y;
        l.colors = p.Get<std::vector<Color>>("colors", l.colors);
        if (l.colors.empty()) p.Fail("colors", "needs at least one colour");
        l.softness = p.Get<float>("softness", l.softness);
        l.wobble = p.Between("wobble", 0.0f, 1.0f, l.wobble);
        l.rim = p.Get<float>("rim", l.rim);
        l.rimColor = p.Get<Color>("rimColor", l.rimColor);
        l.highlight = p.Get<float>("highlight", l.highlight);
        l.highlightColor = p.Get<Color>("highlightColor", l.highlightColor);
        p.Finish();
        const double side = 2.0 * l.maxRadius * (1 + l.wobble) + 3;
        work += l.count * side * side;
        if (work > kMaxSpotWork) p.Fail("count", "the spots paint more than " + std::to_string(int64_t(kMaxSpotWork)) + " pixels");
        layers.push_back(l);
    }
    return layers;
}

}  // namespace

std::optional<std::string> TextureSizeProblem(int64_t width, int64_t height) {
    if (width < 1 || height < 1) return "a texture is at least 1 x 1";
    if (width > kMaxTextureSide || height > kMaxTextureSide)
        return std::to_string(width) + " x " + std::to_string(height) + " is past the largest side, " +
               std::to_string(kMaxTextureSide);
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 > kMaxTextureBytes)
        return std::to_string(width) + " x " + std::to_string(height) + " needs more than " +
               std::to_string(kMaxTextureBytes >> 20) + " MB";
    return std::nullopt;
}

std::shared_ptr<Texture> TextureFromJson(const Json& doc, LoadContext& ctx) {
    JsonParams params(doc, ctx);
    const int width = params.Between("width", 1, kMaxTextureSide, 64);
    const int height = params.Between("height", 1, kMaxTextureSide, 64);
    if (auto problem = TextureSizeProblem(width, height)) params.Fail("width", *problem);
    auto texture = std::make_shared<Texture>();
    texture->filterPoint = params.Get<bool>("filterPoint", false);
    texture->mipmaps = params.Get<bool>("mipmaps", true);
    // Everything is read and checked now; the pixels are made when the texture is first needed.
    Color background(1, 1, 1, 1);
    std::function<void(Texture&)> draw;
    if (params.Has("icon")) {
        const auto icon = params.Get<std::shared_ptr<VectorIcon>>("icon", nullptr);
        if (!icon) params.Fail("icon", "expected the resource path of a VectorIcon");
        background = Color(1, 1, 1, 0);
        draw = [icon](Texture& t) { icon->Draw(t, {0, 0}, {float(t.Width()), float(t.Height())}); };
    } else {
        const std::string kind = params.Require<std::string>("procedural");
        if (kind == "solid") {
            draw = [color = params.Get<Color>("color", {1, 1, 1, 1})](Texture& t) { FillSolid(t, color); };
        } else if (kind == "gradient") {
            draw = [from = params.Get<Color>("from", {0, 0, 0, 1}), to = params.Get<Color>("to", {1, 1, 1, 1}),
                    direction = params.Get<GradientDirection>("direction", GradientDirection::Vertical)](Texture& t) {
                FillGradient(t, from, to, direction);
            };
        } else if (kind == "noise") {
            draw = [o = ReadNoise(params)](Texture& t) { FillNoise(t, o); };
        } else if (kind == "spots") {
            draw = [ground = ReadNoise(params), layers = ReadSpotLayers(params)](Texture& t) {
                FillNoise(t, ground);
                FillSpots(t, ground.seed, layers);
            };
        } else if (kind == "stripes") {
            StripeOptions o;
            o.colors = params.Get<std::vector<Color>>("colors", o.colors);
            if (o.colors.empty()) params.Fail("colors", "needs at least one colour");
            o.width = params.Positive("stripeWidth", o.width);
            o.angleDegrees = params.Get<float>("angle", o.angleDegrees);
            draw = [o](Texture& t) { FillStripes(t, o); };
        } else {
            params.Fail("procedural", "unknown kind \"" + kind + "\" (solid, gradient, noise, stripes or spots)");
        }
    }
    params.Finish();
    texture->FillLater(width, height, background, std::move(draw));
    return texture;
}

namespace {
const bool kJsonTextureLoader = [] {
    assets::RegisterJsonLoader(Texture::StaticType(), [](const Json& doc, LoadContext& ctx) {
        return std::static_pointer_cast<Asset>(TextureFromJson(doc, ctx));
    });
    return true;
}();
}  // namespace

}  // namespace eng::image
