/*
 * Holds the references, switches and glide state behind two hints that can run at the same time.
 * The overlay hint needs no work per frame here, while the world hint keeps its end points, timer
 * and hand for Update to advance.
 */
#pragma once
// Gesture hints: an animated hand on the overlay with a short text, and a hand in the world
// that glides from an object to its target.
#include <memory>
#include <string>

#include "platform/core/object.h"

namespace eng {
class Prefab;
class Text;
class Animator;
}

class tutorUI : public eng::Component {
    ENG_TYPE(tutorUI, eng::Component)
public:
    // Each number has to agree with its entry in the ENG_ENUM table at the end, through which
    // ActivateTutor finds the name it logs.
    enum class tutorType : int32_t { tap_move = 0, tap_hold = 1, tap_move_LR = 2, tap_move_N = 3, swipe_down = 4, swipe_up = 5, swipe_right = 6 };

    eng::Handle<eng::GameObject> containerObject;
    eng::Handle<eng::GameObject> infinityObject;
    eng::Handle<eng::GameObject> backObject;
    eng::Handle<eng::Text> backText;
    eng::Handle<eng::Animator> handAnim;
    bool tutorIsActive = false;
    bool worldTutorIsActive = false;

    void Start() override;
    void Update() override;

    void ActivateTutor(tutorType myType);
    void DisactivateTutor();
    void ActivateWorldHandTutor(const eng::Vec3& startPosition, const eng::Vec3& targetPosition, const eng::Vec3& hScale,
                                float handTime);
    void DisactivateWorldHandTutor();

    // The last text that was set; it stays after the hint is switched off.
    const std::string& HintText() const { return backText_; }
    int HandAnimInt() const { return handAnimInt_; }
    float HandAlpha() const { return handAlpha_; }
    eng::GameObject* HandObject() const { return handObject.Get(); }

    static void Reflect(eng::TypeBuilder<tutorUI>& t);

private:
    std::shared_ptr<eng::Prefab> handPrefab;
    eng::Vec3 startHandPos{0}, targetHandPos{0}, handScale{1};
    float moveTime = 1, moveTimer = 0;
    // This component destroys the hand it spawned, both when a new hint replaces it and on
    // deactivation.
    eng::Handle<eng::GameObject> handObject;
    std::string backText_;
    int handAnimInt_ = 0;
    float handAlpha_ = 0;
};

ENG_ENUM(tutorUI::tutorType, {"tap_move", 0}, {"tap_hold", 1}, {"tap_move_LR", 2}, {"tap_move_N", 3}, {"swipe_down", 4},
         {"swipe_up", 5}, {"swipe_right", 6})
