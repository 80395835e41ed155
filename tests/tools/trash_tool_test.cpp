// The trash bin and the drop zone: who counts as arriving, and how often.
#include "tool_fixture.h"
#include "tools/trash_tool.h"

namespace tools_test {
namespace trash_tool_test {

class Targets : public ToolTest {};

// Each target reports an object on its own layer every time a trigger contact with it begins
// (leaving and coming back reports again) and nothing on other layers. The bin is a trigger that
// finds what is dragged in; the drop zone sits on a solid table carried into a trigger.
TEST_F(Targets, ReportEveryEntryOfTheirLayerOnly) {
    struct Case {
        const char* name;
        bool bin;
        int layer;
    } cases[] = {{"trash bin", true, trashTool::kTrashLayer}, {"drop zone", false, dropObject::kDropLayer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* target = Make("Target", {-0.5f, 0, 0});
        KinematicBody(target);
        Box(target, {0.1f, 0.1f, 0.1f}, /*trigger=*/c.bin);
        if (c.bin) target->AddComponent<trashTool>()->OnTrashObject.Subscribe(reports, &Reports::Object);
        else target->AddComponent<dropObject>()->OnTriggerGot.Subscribe(reports, &Reports::Object);
        eng::GameObject* match = Make("Match", {0, 0, 0});
        match->SetLayer(c.layer);
        Box(match, {0.1f, 0.1f, 0.1f}, /*trigger=*/!c.bin);
        eng::GameObject* other = Make("Other", {0.5f, 0, 0});
        Box(other, {0.1f, 0.1f, 0.1f}, /*trigger=*/!c.bin);

        for (const float x : {0.0f, -0.3f, 0.0f, 0.5f}) {  // in, out, in again (staying a while), past the other
            target->transform().SetPosition({x, 0, 0});
            Frames(10);
        }
        EXPECT_EQ(reports->seen, (std::vector<std::string>{"Match", "Match"}));
        ResetScene();
    }
}

// A solid contact is not an arrival: a falling layer-30 body that lands on the bin's solid lip is
// not reported, one that falls in through the trigger is, once, though it then lies on the floor.
TEST_F(Targets, OnlyATriggerContactCountsAsArrivingInTheBin) {
    struct Case {
        float x;
        std::vector<std::string> reported;
    } cases[] = {{0.3f, {}}, {0.0f, {"Heel"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        eng::GameObject* bin = Make("Bin", {0, 0, 0});
        KinematicBody(bin);
        Box(bin, {0.2f, 0.2f, 0.2f}, true)->center = {0, 0.12f, 0};
        bin->AddComponent<trashTool>()->OnTrashObject.Subscribe(reports, &Reports::Object);
        // Thick, so that the falling heel cannot pass through it between two steps.
        Box(Make("Floor", {0, -0.04f, 0}, bin), {0.8f, 0.1f, 0.8f}, false);  // reaches out beyond the trigger
        eng::GameObject* heel = Make("Heel", {c.x, 0.3f, 0});
        heel->SetLayer(trashTool::kTrashLayer);
        Box(heel, {0.05f, 0.03f, 0.05f}, false);
        heel->AddComponent<eng::Rigidbody>();
        Frames(90);
        EXPECT_NEAR(heel->transform().Position().y, 0.025f, 0.01f) << "resting on the floor";
        EXPECT_EQ(reports->seen, c.reported);
        ResetScene();
    }
}

}  // namespace trash_tool_test
}  // namespace tools_test
