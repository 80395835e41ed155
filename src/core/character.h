#pragma once
// The customer: holds the shoe, watches, becomes happy when paid; three recolourable slots.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "repair/gameplay_manager.h"

namespace eng {
class Animator;
class Material;
class MeshRenderer;
}

class Character : public eng::Component {
    ENG_TYPE(Character, eng::Component)
public:
    enum class State : int32_t { wait = 0, attent = 1, happy = 2 };

    eng::Handle<eng::Animator> myAnim;
    eng::Handle<eng::GameObject> leftHand;
    gameplayManager::CharacterType myType = gameplayManager::CharacterType::male;
    // Its eight material slots are the customer's materials; the body parts' renderers draw the
    // same material assets (the renderer itself may have no mesh).
    eng::Handle<eng::MeshRenderer> myRenderer;
    std::vector<std::shared_ptr<eng::Material>> mats;
    State myState = State::wait;
    eng::Handle<eng::GameObject> finShoePlace;

    void Awake() override;

    void SetValues();
    void SetColors(const std::vector<eng::Color>& cols);
    void StartPlay();
    void BecameHappy();
    void SetState(State s) { myState = s; }

    // The material slots that take a preset's three colours, by kind; none for other kinds.
    static std::optional<std::array<int, 3>> ColorSlots(gameplayManager::CharacterType kind);

    // The animator's "animInt" as last set.
    int AnimInt() const { return animInt_; }
    void SetAnimInt(int value);
    // Main colour last given to material slot i by SetColors.
    eng::Color SlotColor(int slot) const;

    static void Reflect(eng::TypeBuilder<Character>& t);

private:
    void SetSlotColor(int slot, const eng::Color& c);
    int animInt_ = 0;
    std::vector<eng::Color> slotColors_;
};

ENG_ENUM(Character::State, {"wait", 0}, {"attent", 1}, {"happy", 2})
