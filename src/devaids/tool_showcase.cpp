/*
 * Shows brush tools at work without a player. Start binds each brush to the target at the same
 * index, presses it and records where the tool stood; Update then moves the tools around those
 * recorded positions for as long as the component runs.
 */
#include "devaids/tool_showcase.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "tools/brushes/foam_tool.h"
#include "tools/brushes/paint_tool.h"

void toolShowcase::Reflect(eng::TypeBuilder<toolShowcase>& t) {
    t.Field("tools", &toolShowcase::tools)
        .Field("targets", &toolShowcase::targets)
        .Field("rinsing", &toolShowcase::rinsing)
        .Field("paintColor", &toolShowcase::paintColor)
        .Field("sweep", &toolShowcase::sweep)
        .Field("sweepSpeed", &toolShowcase::sweepSpeed);
}
ENG_REGISTER(toolShowcase)

void toolShowcase::Start() {
    for (size_t i = 0; i < tools.size(); ++i) {
        eng::GameObject* object = tools[i].Get();
        auto* brush = object ? object->GetComponent<textureBrush>() : nullptr;
        eng::GameObject* target = i < targets.size() ? targets[i].Get() : nullptr;
        // Pushed before the skip below, even for an empty handle, so starts_ keeps the same
        // indices as tools. A tool without a brush or target is still swept.
        starts_.push_back(object ? object->transform().Position() : eng::Vec3(0));
        if (!brush || !target) continue;
        brush->SetTextureObject(target, 1);
        if (auto* gun = dynamic_cast<paintTool*>(brush)) {
            gun->SetSprayColor(paintColor);
            // The card gets the colour of the spray, so paint and target match.
            if (auto* renderer = target->GetComponent<eng::MeshRenderer>()) renderer->GetMaterial(0).SetColor("_ColorB", paintColor);
        }
        auto* sponge = dynamic_cast<foamTool*>(brush);
        if (sponge && std::find(rinsing.begin(), rinsing.end(), tools[i]) != rinsing.end()) sponge->StartPressed(true);
        else brush->StartPressed();
    }
}

void toolShowcase::Update() {
    time_ += eng::DeltaTime();
    const float a = time_ * sweepSpeed;
    for (size_t i = 0; i < tools.size() && i < starts_.size(); ++i) {
        eng::GameObject* object = tools[i].Get();
        if (!object) continue;
        // The offset is added to the recorded start, not to the current position, so errors do not
        // build up. With sweep 0.035, a quarter turn of `a` gives 0.035 right and 0 up; an eighth
        // gives about 0.025 right and 0.0175 up.
        const eng::Transform& t = object->transform();
        object->transform().SetPosition(starts_[i] + t.Right() * (std::sin(a) * sweep) +
                                        t.Up() * (std::sin(2 * a) * sweep * 0.5f));
    }
}
