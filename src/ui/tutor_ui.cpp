/*
 * Runs two independent hints. The overlay hint is set up in one call: the gesture type is looked
 * up as a row of settings, which is then applied to the wired objects, the label and the animator.
 * The world hint is a spawned hand that Update moves and fades, over and over, until it is
 * switched off. Its prefab is loaded in Start, so a world hint asked for earlier is marked active
 * but has no hand.
 */
#include "ui/tutor_ui.h"

#include "core/game_manager.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"

void tutorUI::Reflect(eng::TypeBuilder<tutorUI>& t) {
    t.Field("containerObject", &tutorUI::containerObject)
        .Field("infinityObject", &tutorUI::infinityObject)
        .Field("backObject", &tutorUI::backObject)
        .Field("backText", &tutorUI::backText)
        .Field("handAnim", &tutorUI::handAnim)
        .Field("tutorIsActive", &tutorUI::tutorIsActive)
        .Field("worldTutorIsActive", &tutorUI::worldTutorIsActive)
        .Method("DisactivateTutor", &tutorUI::DisactivateTutor)
        .Method("DisactivateWorldHandTutor", &tutorUI::DisactivateWorldHandTutor);
}
ENG_REGISTER(tutorUI)

namespace {
struct HintLook {
    int infinity;  // 1 on, 0 off, -1 unchanged
    int back;
    const char* text;  // null: unchanged
    int animInt;
};
HintLook LookOf(tutorUI::tutorType type) {
    switch (type) {
        // No text here or for swipe_up: the back object goes off, while the label and HintText
        // keep the previous hint's words.
        case tutorUI::tutorType::tap_move: return {1, 0, nullptr, 0};
        case tutorUI::tutorType::tap_hold: return {0, 1, "TAP AND HOLD", 1};
        case tutorUI::tutorType::tap_move_LR: return {0, 1, "TAP AND MOVE", 2};
        case tutorUI::tutorType::tap_move_N: return {0, 1, "TAP AND MOVE", 3};
        case tutorUI::tutorType::swipe_down: return {0, 1, "SWIPE DOWN", 4};
        case tutorUI::tutorType::swipe_up: return {0, 0, nullptr, 5};
        case tutorUI::tutorType::swipe_right: return {0, 1, "SWIPE RIGHT", 6};
    }
    // A value outside the enum leaves panels and text alone but still sends the hand animation
    // back to 0.
    return {-1, -1, nullptr, 0};
}
}  // namespace

void tutorUI::Start() { handPrefab = eng::LoadPrefab("Prefab/handWorldPfb"); }

void tutorUI::ActivateTutor(tutorType myType) {
    eng::SetActiveIfSet(containerObject, true);
    const HintLook look = LookOf(myType);
    if (look.infinity >= 0) eng::SetActiveIfSet(infinityObject, look.infinity == 1);
    if (look.back >= 0) eng::SetActiveIfSet(backObject, look.back == 1);
    if (look.text) {
        // Stored even when no label is wired, so HintText does not depend on one.
        backText_ = look.text;
        if (eng::Text* label = backText.Get()) label->text = backText_;
    }
    handAnimInt_ = look.animInt;
    if (eng::Animator* anim = handAnim.Get()) anim->SetInteger(eng::Animator::kStateParameter, look.animInt);
    const char* name = eng::EnumTraits<tutorType>::Names()->Name(static_cast<int>(myType));
    // The string made by to_string lives until the whole statement ends, so its c_str is still
    // valid while the message is joined.
    eng::Log(std::string("TUTOR type ") + (name ? name : std::to_string(static_cast<int>(myType)).c_str()) + " int " +
             std::to_string(look.animInt));
    tutorIsActive = true;
}

void tutorUI::DisactivateTutor() {
    eng::SetActiveIfSet(containerObject, false);
    tutorIsActive = false;
}

// handTime is the length of one glide, in the units of DeltaTime; the glide repeats until
// DisactivateWorldHandTutor.
void tutorUI::ActivateWorldHandTutor(const eng::Vec3& startPosition, const eng::Vec3& targetPosition,
                                     const eng::Vec3& hScale, float handTime) {
    startHandPos = startPosition;
    targetHandPos = targetPosition;
    handScale = hScale;
    moveTime = handTime;
    worldTutorIsActive = true;
    // One hand at a time: a new hint replaces the one still gliding.
    if (eng::GameObject* previous = handObject.Get()) eng::Destroy(previous);
    handObject = nullptr;
    if (!handPrefab || !handPrefab->Root()) return;
    eng::GameObject* hand = eng::Instantiate(*handPrefab->Root());
    hand->transform().SetPosition(startPosition);
    hand->transform().SetLocalScale(hScale);
    // Takes the camera's angles so the hand lies parallel to the view; without a game manager or
    // camera it keeps the prefab's rotation.
    if (gameManager* game = gameManager::Instance.Get(); game && game->myCamObj)
        hand->transform().SetEulerAngles(game->myCamObj->transform().EulerAngles());
    handObject = hand;
    moveTimer = 0;
}

void tutorUI::Update() {
    if (!worldTutorIsActive) return;
    moveTimer += eng::DeltaTime();
    // Past the end the timer restarts at 0 and the overshoot is dropped; the hand keeps its last
    // place for this frame.
    if (moveTimer > moveTime) {
        moveTimer = 0;
        return;
    }
    // The first and last fifths are fades. With moveTime 1, alpha climbs until 0.2, stays 1 until
    // 0.8, and at 0.9 is (1 - 0.9) / 0.2 = 0.5.
    const float fade = moveTime / 5;
    if (moveTimer < fade) handAlpha_ = moveTimer / fade;
    else if (moveTimer <= moveTime - fade) handAlpha_ = 1;
    else handAlpha_ = (moveTime - moveTimer) / fade;
    eng::GameObject* hand = handObject.Get();
    if (!hand) return;
    hand->transform().SetPosition(eng::Lerp(startHandPos, targetHandPos, moveTimer / moveTime));
    // The picture is looked for on the first child, so a hand without children glides but does not
    // fade.
    if (hand->transform().ChildCount() == 0) return;
    if (auto* sprite = hand->transform().Child(0)->gameObject().GetComponent<eng::SpriteRenderer>())
        sprite->color.a = handAlpha_;
}

void tutorUI::DisactivateWorldHandTutor() {
    if (eng::GameObject* hand = handObject.Get()) eng::Destroy(hand);
    handObject = nullptr;
    worldTutorIsActive = false;
}
