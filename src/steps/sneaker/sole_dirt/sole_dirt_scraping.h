#pragma once
// Scraping the dirt off a sole with the spatula, written once for both shoes. The sneaker's step
// is the full version; the old shoe's step is the same one configured by its differences:
//
//   class soleDirtMSOMechanics : public SoleDirtScraping<soleDirtMSOMechanics, maleShoeOldRO> {
//       ENG_TYPE(soleDirtMSOMechanics, Mechanics)
//   public:
//       ...the fields after zMin, in the step's own order (allChunks, myState... read by name)...
//       static constexpr step_pattern::Rows kPattern{.openingSeconds = 0.6f, ...};
//       static constexpr sole_dirt::Differences kDirt{.swapsOldSoleForNew = true, ...};
//   };
//
// The fields both steps begin with, up to zMin, are declared here.
//
// The holder of the chunks is the first child of the shoe's soleNewObject; each of its children is
// a chunk (layer 19, a rigid body, a collider). The step pins them when the work begins and counts
// those the spatula knocks loose until few enough are left.
#include <array>
#include <string>
#include <vector>

#include "core/level_data.h"
#include "core/level_manager.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "repair/pattern_step.h"
#include "repair/repair_object.h"
#include "repair/step_input.h"
#include "tools/shpatel_tool.h"
#include "tools/tool_feedback.h"
#include "ui/tutor_ui.h"
#include "ui/ui_manager.h"

namespace sole_dirt {

// How one shoe's step differs from the sneaker's.
struct Differences {
    // Preparing: the sneaker shows its dirty sole (soleDirtObject); the old shoe hides its old
    // sole and shows the new one the dirt sits on.
    bool swapsOldSoleForNew = false;
    // The end of the work entry: the hint, then startInstrPos (sneaker), or the other way round.
    bool hintBeforeStartPoint = true;
    // The work switch: the spatula's StartPressed/EndPressed through the step (sneaker), or its
    // pressed flag set by the step and cleared by the input's release.
    bool switchesThroughSpatulaCalls = true;
    // The work ends when this many chunks or fewer are left; the rest are thrown off at once.
    int chunksLeftAtTheEnd = 4;
};

// The holder's children, each checked to be a chunk; a load error names the shoe's template and
// the field when the holder is missing, empty or holds something else.
std::vector<eng::Handle<eng::GameObject>> CollectChunks(const eng::GameObject* holder, const std::string& shoeTemplate);
// The template the running level made the shoe from, for the load errors.
std::string ShoeTemplatePath();
[[noreturn]] void FailShoe(const std::string& shoeTemplate, const char* field, const std::string& message);

void PinAll(const std::vector<eng::Handle<eng::GameObject>>& chunks);
void ThrowOffAll(const std::vector<eng::Handle<eng::GameObject>>& chunks);
// Removes the first entry that is `chunk` and the entries whose chunk is gone.
void Remove(std::vector<eng::Handle<eng::GameObject>>& chunks, const eng::GameObject* chunk);
bool AnyLeft(const std::vector<eng::Handle<eng::GameObject>>& chunks);

void ShowHint(tutorUI::tutorType type);
// The spatula's box collider, switched on at the press (the template may come with it off).
void EnableBox(shpatelTool& spatula);

}  // namespace sole_dirt

template <class Step, class Shoe>
class SoleDirtScraping : public PatternStep<Step> {
    using Base = PatternStep<Step>;

public:
    eng::Vec3 intrumentStartOffsetPosition{0};
    eng::Vec3 intrumentStartOffsetRotation{0};  // the old shoe's spatula is made at these angles
    eng::Handle<Shoe> myRO;
    bool isLimitingControl = false;
    eng::Vec2 limitBorder{0};
    eng::Handle<eng::GameObject> dirtInstrument;
    eng::Handle<shpatelTool> _shpatelTool;
    std::vector<eng::Vec3> controlLimitsPosition;
    float xMax = 0, xMin = 0, zMax = 0, zMin = 0;

    // Prepares the sole and collects the chunks, at the level's load.
    void SetValues() override {
        Mechanics::SetValues();
        Step& s = Self();
        const std::string shoeTemplate = sole_dirt::ShoeTemplatePath();
        auto* shoe = FindShoe(shoeTemplate);
        if constexpr (Step::kDirt.swapsOldSoleForNew) {
            if (!shoe->soleOldObject) sole_dirt::FailShoe(shoeTemplate, "soleOldObject", "the old sole the new one replaces");
            shoe->soleOldObject->SetActive(false);
            SoleOf(*shoe, shoeTemplate).gameObject().SetActive(true);
        } else {
            if (!shoe->soleDirtObject) sole_dirt::FailShoe(shoeTemplate, "soleDirtObject", "the dirty look of the sole");
            shoe->soleDirtObject->SetActive(true);
        }
        eng::Transform& sole = SoleOf(*shoe, shoeTemplate);
        s.chunksParentObj = &sole.Child(0)->gameObject();
        s.chunksParentObj->SetActive(true);
        // Filled anew: a level that lists the step twice prepares it twice.
        s.allChunks = sole_dirt::CollectChunks(s.chunksParentObj.Get(), shoeTemplate);
    }

    void StartMechanics() override {
        Base::StartMechanics();
        Step& s = Self();
        s.isActivating = false;  // a run won under the finger never saw its release
        if constexpr (Step::kDirt.swapsOldSoleForNew) {
            // A step prepared after this one (the sole removal) hides the new sole again at load;
            // the dirt on it must be seen to be scraped.
            if (s.myRO && s.myRO->soleNewObject) s.myRO->soleNewObject->SetActive(true);
            if (s.chunksParentObj) s.chunksParentObj->SetActive(true);
        }
    }

    // (A template only because the step's State is not known where this class is.)
    template <class State>
    void SetState(State state) {
        static_assert(std::is_same_v<State, typename Step::State>);
        Step& s = Self();
        s.myState = state;
        switch (state) {
            case State::work: {
                eng::GameObject* tool = this->PlaceTool();
                s._shpatelTool = tool ? tool->template GetComponent<shpatelTool>() : nullptr;
                if (s._shpatelTool) s._shpatelTool->OnChunkCollision.Subscribe(&s, &Step::InteractWithChunk);
                if (s.isLimitingControl) this->CalculateControlLimits();
                sole_dirt::PinAll(s.allChunks);
                if constexpr (Step::kDirt.hintBeforeStartPoint) {
                    sole_dirt::ShowHint(tutorUI::tutorType::tap_move_N);
                    this->RememberToolStart();
                } else {
                    this->RememberToolStart();
                    sole_dirt::ShowHint(tutorUI::tutorType::tap_move_N);
                }
                // Nothing left to scrape (the dirt went in an earlier run of this step): done.
                if (!sole_dirt::AnyLeft(s.allChunks)) SetState(State::win);
                break;
            }
            case State::win:
                tool_feedback::MediumHaptic();
                if (s._shpatelTool) {
                    s._shpatelTool->OnChunkCollision.Unsubscribe(&s, &Step::InteractWithChunk);
                    s._shpatelTool->MoveMeOutAndDestroy();
                }
                this->FinishLater();
                break;
            case State::wait:
                break;
        }
    }

    // The press hook: the spatula works (its box on) until the release.
    void ActivateWork() {
        Step& s = Self();
        s.isActivating = true;
        shpatelTool* spatula = s._shpatelTool.Get();
        if (!spatula) return;
        if constexpr (Step::kDirt.switchesThroughSpatulaCalls) spatula->StartPressed();
        else spatula->pressed = true;
        sole_dirt::EnableBox(*spatula);
    }
    void DisactivateWork() {
        Step& s = Self();
        s.isActivating = false;
        if (shpatelTool* spatula = s._shpatelTool.Get()) spatula->EndPressed();
    }

    // A chunk the spatula has knocked loose.
    void InteractWithChunk(eng::GameObject* chunk) {
        Step& s = Self();
        sole_dirt::Remove(s.allChunks, chunk);
        if (static_cast<int>(s.allChunks.size()) > Step::kDirt.chunksLeftAtTheEnd) return;
        sole_dirt::ThrowOffAll(s.allChunks);
        s.allChunks.clear();
        SetState(Step::State::win);
    }

    // The chunks the spatula has still to knock loose; the work switch.
    const auto& ChunksLeft() const { return Self().allChunks; }
    bool IsActivating() const { return Self().isActivating; }

    void Awake() override {
        Base::Awake();
        Step& s = Self();
        s.*Step::kInputField = this->gameObject().template GetComponent<typename Step::Input>();
    }

    // The fields both steps declare, in the order they share, and the methods called by name.
    static void Reflect(eng::TypeBuilder<Step>& t) {
        t.Field("intrumentStartOffsetPosition", &Step::intrumentStartOffsetPosition)
            .Field("intrumentStartOffsetRotation", &Step::intrumentStartOffsetRotation)
            .Field("myRO", &Step::myRO)
            .Field("isLimitingControl", &Step::isLimitingControl)
            .Field("limitBorder", &Step::limitBorder)
            .Field("dirtInstrument", &Step::dirtInstrument)
            .Field("_shpatelTool", &Step::_shpatelTool)
            .Field("controlLimitsPosition", &Step::controlLimitsPosition)
            .Field("xMax", &Step::xMax)
            .Field("xMin", &Step::xMin)
            .Field("zMax", &Step::zMax)
            .Field("zMin", &Step::zMin)
            .Field("startInstrPos", &Step::startInstrPos)
            .Field("myState", &Step::myState);
        Base::PatternMethods(t);
        t.Method("ActivateWork", &Step::ActivateWork).Method("DisactivateWork", &Step::DisactivateWork);
    }

private:
    Step& Self() { return static_cast<Step&>(*this); }
    const Step& Self() const { return static_cast<const Step&>(*this); }

    // The shoe that carries the step: the editor's, or the one the step object sits in.
    Shoe* FindShoe(const std::string& shoeTemplate) {
        Step& s = Self();
        if (!s.myRO) {
            const eng::Transform* parent = this->transform().Parent();
            s.myRO = parent ? parent->gameObject().template GetComponent<Shoe>() : nullptr;
        }
        if (!s.myRO)
            sole_dirt::FailShoe(shoeTemplate, "myAllMechanics",
                                "step " + this->gameObject().Name() + " is not in a " + Shoe::StaticType().name);
        return s.myRO.Get();
    }
    static eng::Transform& SoleOf(const Shoe& shoe, const std::string& shoeTemplate) {
        eng::GameObject* sole = shoe.soleNewObject.Get();
        if (!sole || sole->transform().ChildCount() == 0)
            sole_dirt::FailShoe(shoeTemplate, "soleNewObject", "its first child holds the dirt chunks");
        return sole->transform();
    }
};

// The input of a sole-dirt step: the scraper drag, the press and release switching the work.
// Both inputs have these fields in this order.
template <class Input, class Step>
class SoleDirtScrapingInput : public StepInput<Input, Step, step_pattern::Drag::scraper> {
public:
    eng::Handle<Step> _soleDirtMechanics;  // looked up on creation
    bool pressed = false;
    eng::Vec2 touchPos{0}, prevTouchPos{0};
    eng::Vec3 posRaz{0};
    float toHamDist = 0;
    float ZControlPos = 0;
    eng::Handle<eng::Rigidbody> intrumentRigi;  // nothing reads these three
    eng::Vec3 dir{0};
    float mag = 0;

    static constexpr auto kStepField = &SoleDirtScrapingInput::_soleDirtMechanics;
    static constexpr std::array kWorkingStates{Step::State::work};

    // ZControlPos is taken by the common grab.
    void PressHooks() {
        if (Step* step = this->StepComponent()) step->ActivateWork();
    }
    void ReleaseHooks() {
        Step* step = this->StepComponent();
        if (!step) return;
        if constexpr (Step::kDirt.switchesThroughSpatulaCalls) {
            step->DisactivateWork();
        } else {
            step->isActivating = false;
            if (shpatelTool* spatula = step->_shpatelTool.Get()) spatula->pressed = false;
        }
    }

    static void Reflect(eng::TypeBuilder<Input>& t) {
        t.Field("pressed", &Input::pressed).Field("intrumentRigi", &Input::intrumentRigi);
    }
};
