/*
 * Each frame compares two screen rectangles, the row's at its authored place and the face's, and
 * slides the row up according to the gap between them. Update measures the row with its present
 * slide taken out, widens the face's rectangle by its latest movement, and turns the gap into a
 * retreat from 0 to 1. Awake must have saved the home position first, since both the measuring and
 * the final placement start from it.
 */
#include "ui/clear_of_face.h"

#include <algorithm>
#include <cmath>

#include "core/character.h"
#include "core/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"

void clearOfFace::Reflect(eng::TypeBuilder<clearOfFace>& t) {
    t.Field("facePath", &clearOfFace::facePath)
        .Required()
        .Field("faceRadius", &clearOfFace::faceRadius)
        .Field("margin", &clearOfFace::margin)
        .Check([](const clearOfFace& row, eng::LoadContext& ctx) {
            // Update divides by the margin, so zero has to be refused at load. When both values
            // are wrong, faceRadius is the one reported.
            if (row.faceRadius > 0 && row.margin > 0) return;
            eng::FieldScope scope(ctx, row.faceRadius > 0 ? "margin" : "faceRadius");
            ctx.Fail("must be above 0");
        });
}
ENG_REGISTER(clearOfFace)

void clearOfFace::Awake() {
    if (const auto* rect = gameObject().GetComponent<eng::RectTransform>()) home_ = rect->anchoredPosition;
}

std::optional<eng::UiRect> clearOfFace::FaceOnScreen() const {
    const levelManager* level = levelManager::Instance.Get();
    const Character* customer = level ? level->myCharacter.Get() : nullptr;
    const eng::Transform* face = customer ? customer->transform().Find(facePath) : nullptr;
    const eng::Camera* camera = eng::Camera::Main();
    if (!face || !camera) return std::nullopt;
    const eng::Vec3 centre = camera->WorldToScreenPoint(face->Position());
    // Besides hiding a face behind the camera, this keeps the division by depth below away from
    // zero.
    if (centre.z <= camera->nearClip) return std::nullopt;
    // Half the screen's height covers tan(half the field of view) metres at one metre's depth.
    // With 1000 pixels of height, a 90 degree field and a face 2 metres away, that is 500 / 1 / 2
    // = 250 pixels per metre, so a radius of 0.24 becomes 60 pixels.
    const float pixelsPerMetre =
        static_cast<float>(eng::screen::Height()) * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f) / centre.z;
    const eng::Vec2 at(centre.x, centre.y), half(faceRadius * pixelsPerMetre);
    return eng::UiRect{at - half, at + half};
}

std::optional<eng::UiRect> clearOfFace::RowAtHome() const {
    std::optional<eng::UiRect> row;
    const float scale = eng::ui::CanvasScale();
    const auto* rect = gameObject().GetComponent<eng::RectTransform>();
    // The slide now applied, in pixels. Without taking it out, a row that had moved away would
    // measure as clear of the face, drop back and start again.
    const float offset = rect ? (rect->anchoredPosition.y - home_.y) * scale : 0;
    for (int i = 0; i < transform().ChildCount(); ++i) {
        const eng::GameObject& child = transform().Child(i)->gameObject();
        const auto* childRect = child.GetComponent<eng::RectTransform>();
        // Hidden children take no room; if none is left the result is empty and Update puts the
        // row at home.
        if (!child.ActiveSelf() || !childRect) continue;
        eng::UiRect r = childRect->ScreenRect();
        r.min.y -= offset, r.max.y -= offset;
        if (!row) row = r;
        row->min = glm::min(row->min, r.min);
        row->max = glm::max(row->max, r.max);
    }
    return row;
}

void clearOfFace::Update() {
    auto* rect = gameObject().GetComponent<eng::RectTransform>();
    if (!rect) return;
    const std::optional<eng::UiRect> row = RowAtHome();
    const std::optional<eng::UiRect> seen = FaceOnScreen();
    std::optional<eng::UiRect> face = seen;
    if (seen && lastFace_) {
        const eng::Vec2 moved = seen->Center() - lastFace_->Center();
        const eng::Vec2 grown = (seen->Size() - lastFace_->Size()) * 0.5f;
        // Predicts each edge from the centre's movement plus half the growth, and keeps the
        // present rectangle covered too. A face that moved 10 pixels right and grew by 4 gains 12
        // on its right edge and nothing on its left; shrinking counts as no growth.
        face->min = glm::min(seen->min, seen->min + moved - glm::max(grown, eng::Vec2(0)));
        face->max = glm::max(seen->max, seen->max + moved + glm::max(grown, eng::Vec2(0)));
    }
    // Keeps the measured rectangle, not the widened one, so predictions do not feed on each other.
    // A lost face clears it, and the first frame after its return goes without prediction.
    lastFace_ = seen;
    const float scale = eng::ui::CanvasScale();
    retreat_ = 0;
    float travel = 0;
    // A face wholly above the row's place leaves the row there: sliding up would take the row
    // into it. The half margin allows for the face moving on in this frame, after the look.
    if (row && face && face->min.y < row->max.y + margin * 0.5f * scale) {
        const float gapX = std::max({face->min.x - row->max.x, row->min.x - face->max.x, 0.0f});
        const float gapY = std::max(row->min.y - face->max.y, 0.0f);
        // The larger gap decides, so a face well to the side leaves the row alone. With a margin
        // of 90, a gap of 45 reference pixels gives 0.5, and overlap gives 1.
        retreat_ = 1 - std::clamp(std::max(gapX, gapY) / scale / margin, 0.0f, 1.0f);
        // Far enough that the row's lowest edge clears the top of the screen.
        travel = (static_cast<float>(eng::screen::Height()) - row->min.y) / scale + margin * 0.25f;
    }
    rect->anchoredPosition = {home_.x, home_.y + retreat_ * travel};
}
