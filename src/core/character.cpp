/*
 * Moves one customer through its moods, setting the animator's integer and myState together at
 * each change. SetValues has to run before SetColors, because it fills mats with this customer's
 * own material copies; colours given earlier are remembered in slotColors_ but reach no material.
 * Awake hooks the two later moods to the game's start and stop events, and each handler unhooks
 * itself when it runs.
 */
#include "core/character.h"

#include "core/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

void Character::Reflect(eng::TypeBuilder<Character>& t) {
    t.Field("myAnim", &Character::myAnim)
        .Field("leftHand", &Character::leftHand)
        .Required()  // the shoe sits in it
        .Field("myType", &Character::myType)
        .Field("myRenderer", &Character::myRenderer)
        .Field("myState", &Character::myState)
        .Field("finShoePlace", &Character::finShoePlace)
        .Method("SetValues", &Character::SetValues)
        .Method("StartPlay", &Character::StartPlay)
        .Method("BecameHappy", &Character::BecameHappy);
}
ENG_REGISTER(Character)

void Character::Awake() {
    if (gameManager* game = gameManager::Instance.Get()) {
        game->OnStartPlayGame.Subscribe(this, &Character::StartPlay);
        game->OnStopPlayGame.Subscribe(this, &Character::BecameHappy);
    }
}

void Character::SetValues() {
    SetAnimInt(1);
    myState = State::attent;
    eng::MeshRenderer* slots = myRenderer.Get();
    if (!slots) return;
    // The original assets are kept for the comparison below: shared[k] and mats[k] are the
    // original and this customer's copy of the same slot.
    const std::vector<std::shared_ptr<eng::Material>> shared = slots->SharedMaterials();
    mats = slots->Materials();
    // Every part that wears one of the slot materials wears this customer's copy of it from now
    // on, so recolouring a slot reaches all of them and no other customer.
    auto wearCopies = [&](eng::GameObject& part, auto& self) -> void {
        if (auto* renderer = part.GetComponent<eng::MeshRenderer>(); renderer && renderer != slots) {
            for (size_t i = 0; i < renderer->MaterialCount(); ++i)
                for (size_t k = 0; k < shared.size(); ++k)
                    if (shared[k] && renderer->SharedMaterials()[i] == shared[k]) {
                        renderer->SetSharedMaterial(mats[k], i);
                        // The first match wins: an asset that sits in slots 2 and 5 gives the part
                        // copy 2.
                        break;
                    }
        }
        eng::Transform& t = part.transform();
        for (int c = 0; c < t.ChildCount(); ++c) self(t.Child(c)->gameObject(), self);
    };
    // A lambda cannot name itself, so it receives itself as an argument to walk the whole
    // hierarchy below the customer.
    wearCopies(gameObject(), wearCopies);
}

void Character::SetColors(const std::vector<eng::Color>& cols) {
    eng::Log("SET COLOR CHARACTER arrLength" + std::to_string(cols.size()));
    const auto slots = ColorSlots(myType);
    // A kind without colour slots or a list shorter than three changes nothing; colours after the
    // third are ignored.
    if (!slots || cols.size() < 3) return;
    for (size_t i = 0; i < 3; ++i) SetSlotColor((*slots)[i], cols[i]);
}

// The order matters: a woman's preset colours 0, 1 and 2 go to slots 4, 5 and 7, skipping 6.
std::optional<std::array<int, 3>> Character::ColorSlots(gameplayManager::CharacterType kind) {
    switch (kind) {
        case gameplayManager::CharacterType::male: return std::array{5, 6, 7};
        case gameplayManager::CharacterType::female: return std::array{4, 5, 7};
    }
    return std::nullopt;
}

void Character::StartPlay() {
    if (gameManager* game = gameManager::Instance.Get()) game->OnStartPlayGame.Unsubscribe(this, &Character::StartPlay);
    SetAnimInt(0);
    myState = State::wait;
}

void Character::BecameHappy() {
    if (gameManager* game = gameManager::Instance.Get()) game->OnStopPlayGame.Unsubscribe(this, &Character::BecameHappy);
    SetAnimInt(3);
    myState = State::happy;
}

void Character::SetAnimInt(int value) {
    animInt_ = value;
    if (eng::Animator* anim = myAnim.Get()) anim->SetInteger(eng::Animator::kStateParameter, value);
}

void Character::SetSlotColor(int slot, const eng::Color& c) {
    // Grows on demand: slot 7 on an empty list makes eight entries, and the untouched ones hold
    // the default colour.
    if (slotColors_.size() <= static_cast<size_t>(slot)) slotColors_.resize(static_cast<size_t>(slot) + 1);
    slotColors_[static_cast<size_t>(slot)] = c;
    if (static_cast<size_t>(slot) < mats.size() && mats[static_cast<size_t>(slot)]) mats[static_cast<size_t>(slot)]->SetColor(c);
}

// A slot never coloured reads as the default colour; so does a negative one, which becomes a huge
// size_t and fails the bound test.
eng::Color Character::SlotColor(int slot) const {
    return static_cast<size_t>(slot) < slotColors_.size() ? slotColors_[static_cast<size_t>(slot)] : eng::Color();
}
