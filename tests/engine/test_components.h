#pragma once
// Small components that record what happens to them, for the engine's own tests.
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace enginetest {

std::vector<std::string>& Journal();

class Recorder : public eng::Component {
    ENG_TYPE(Recorder, eng::Component)
public:
    // The label the next default-made Recorder takes, so that its creation call can show it.
    static inline std::string nextLabel;
    Recorder() : label(nextLabel.empty() ? "r" : nextLabel) { nextLabel.clear(); }
    Recorder(const Recorder&) = default;

    std::string label;
    int hits = 0;
    eng::Handle<eng::GameObject> target;
    eng::Handle<Recorder> partner;
    std::vector<eng::Handle<eng::GameObject>> others;
    eng::WiredCallbacks onPoke;

    void Awake() override { Journal().push_back(label + ".Awake"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void Update() override { Journal().push_back(label + ".Update"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    void Hit() {
        ++hits;
        Journal().push_back(label + ".Hit");
    }
    void Poke() { onPoke.Raise(); }
    // Cancels every delayed call of the partner.
    void CancelPartner() {
        Journal().push_back(label + ".CancelPartner");
        if (Recorder* p = partner.Get()) p->CancelInvoke();
    }
    static void Reflect(eng::TypeBuilder<Recorder>& t);
};

// A phase of the frame loop that writes its name into the journal.
class PhaseProbe final : public eng::FrameSystem {
public:
    explicit PhaseProbe(std::string name) : name_(std::move(name)) {}
    void Step(float) override { Journal().push_back(name_); }

private:
    std::string name_;
};

}  // namespace enginetest

namespace enginetest {
// Holds a template reference, to exercise asset references in scene files.
class TemplateHolder : public eng::Component {
    ENG_TYPE(TemplateHolder, eng::Component)
public:
    std::shared_ptr<eng::Prefab> prefab;
    static void Reflect(eng::TypeBuilder<TemplateHolder>& t) { t.Field("prefab", &TemplateHolder::prefab); }
};
}  // namespace enginetest
