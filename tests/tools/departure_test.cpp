// Sent away, every hand tool drifts along the camera's right axis in its own axes at one unit per
// second and is gone a second later; the bin slides at two units per second, taking what lies in it.
#include <functional>

#include "platform/physics/rigidbody.h"
#include "tool_fixture.h"
#include "tools/hammer_in.h"
#include "tools/hammer_out.h"
#include "tools/shpatel_tool.h"
#include "tools/trash_tool.h"

namespace tools_test {
namespace departure_test {

class Departure : public ToolTest {};

TEST_F(Departure, HandToolsDriftAlongTheCameraRightInTheirOwnAxesThenGo) {
    struct Case {
        const char* name;
        std::function<void(eng::GameObject&)> sendAway;
    } cases[] = {
        {"spatula", [](eng::GameObject& o) { o.AddComponent<shpatelTool>()->MoveMeOutAndDestroy(); }},
        {"hammer", [](eng::GameObject& o) { o.AddComponent<hammerIn>()->MoveMeOutAndDestroy(); }},
        {"puller", [this](eng::GameObject& o) {
             auto* puller = o.AddComponent<hammerOut>();
             puller->OnHammerFinish.Subscribe(reports, &Reports::Object);
             puller->MoveMeOutAndDestroy();
             EXPECT_TRUE(puller->OnHammerFinish.Empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* tool = Make("Tool", {1, 2, 3});
        tool->transform().SetEulerAngles({0, 90, 0});  // its own axes: camera right (0, 0, -1) becomes world -x
        const eng::Handle<eng::GameObject> handle(tool);
        c.sendAway(*tool);
        Frames(30);
        EXPECT_LT(Distance(tool->transform().Position(), {0.5f, 2, 3}), 1e-4f);
        Frames(29);
        EXPECT_TRUE(handle);
        Frames(2);
        EXPECT_FALSE(handle);
        ResetScene();
    }
}

TEST_F(Departure, TheBinSlidesOutWithWhatLiesInItAndGoesWithIt) {
    eng::GameObject* bin = Make("Bin", {0, 0, 0});
    eng::Rigidbody* body = KinematicBody(bin);
    Box(bin, {0.2f, 0.2f, 0.2f}, true);
    auto* trash = bin->AddComponent<trashTool>();
    eng::GameObject* heel = Make("Heel", {0, 0.05f, 0}, bin);
    const eng::Handle<eng::GameObject> binHandle(bin), heelHandle(heel);
    Frames(2);
    trash->MoveMeOutAndDestroy();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(trash->myRigi.Get(), body);
    Frames(31);
    EXPECT_NEAR(bin->transform().Position().z, -1.0f, 0.05f);
    EXPECT_NEAR(heel->transform().Position().z, -1.0f, 0.05f);
    EXPECT_NEAR(bin->transform().Position().y, 0, 1e-3f);
    Frames(30);
    EXPECT_FALSE(binHandle);
    EXPECT_FALSE(heelHandle);
}

}  // namespace departure_test
}  // namespace tools_test
