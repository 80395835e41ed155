// Textures described in JSON (".json" beside the ".png" ones):
//   {"type": "Texture", "procedural": "gradient", "width": 4, "height": 256,
//    "from": [0.9, 0.8, 0.6], "to": [0.5, 0.7, 0.9], "direction": "vertical"}
//   "solid": color; "gradient": from, to, direction; "noise": seed, cells, octaves, persistence,
//   low, high; "stripes": colors, stripeWidth, angle; or "icon": a VectorIcon drawn at the size.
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
            draw = [o](Texture& t) { FillNoise(t, o); };
        } else if (kind == "stripes") {
            StripeOptions o;
            o.colors = params.Get<std::vector<Color>>("colors", o.colors);
            if (o.colors.empty()) params.Fail("colors", "needs at least one colour");
            o.width = params.Positive("stripeWidth", o.width);
            o.angleDegrees = params.Get<float>("angle", o.angleDegrees);
            draw = [o](Texture& t) { FillStripes(t, o); };
        } else {
            params.Fail("procedural", "unknown kind \"" + kind + "\" (solid, gradient, noise or stripes)");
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
