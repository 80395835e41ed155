#pragma once
// A viewing aid for the tool templates: each listed tool is bound to its target card, pressed, and
// swept in a small figure of eight over it, so one picture shows the tool, its effect and its mark.
#include <vector>

#include "platform/core/object.h"

class toolShowcase : public eng::Component {
    ENG_TYPE(toolShowcase, eng::Component)
public:
    std::vector<eng::Handle<eng::GameObject>> tools;    // each with a brush
    std::vector<eng::Handle<eng::GameObject>> targets;  // tools[i] works on targets[i]
    std::vector<eng::Handle<eng::GameObject>> rinsing;  // sponges that spray water, not foam
    eng::Color paintColor{0.2f, 0.55f, 0.85f, 1};        // the paint gun's and its card's
    float sweep = 0.035f;                                 // metres either side
    float sweepSpeed = 2.5f;                              // radians a second

    void Start() override;
    void Update() override;
    static void Reflect(eng::TypeBuilder<toolShowcase>& t);

private:
    std::vector<eng::Vec3> starts_;
    float time_ = 0;
};
