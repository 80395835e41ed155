/*
 * Samples an authored curve into the object's line renderer once, at Awake.
 */
#include "devaids/lr_path.h"

#include "platform/motion/path.h"
#include "platform/render/sprite_renderer.h"

void LRPath::Reflect(eng::TypeBuilder<LRPath>& t) {
    t.Field("linePath", &LRPath::linePath).Field("pointNumbers", &LRPath::pointNumbers);
}
ENG_REGISTER(LRPath)
ENG_REGISTER(TestCompression)
ENG_REGISTER(targetCircle)

void LRPath::Awake() {
    myLR = gameObject().GetComponent<eng::LineRenderer>();
    eng::LineRenderer* line = myLR.Get();
    if (!line) return;
    // Cleared before the checks below, so a missing curve or a count of zero leaves an empty line.
    line->points.clear();
    const eng::Path* path = linePath.Get();
    if (pointNumbers <= 0 || !path) return;
    line->worldSpace = true;  // the curve answers in world space
    // Dividing by the full count stops short of the end: length 10 with 5 points gives 0, 2, 4, 6
    // and 8.
    const float spacing = path->Length() / static_cast<float>(pointNumbers);
    for (int i = 0; i < pointNumbers; ++i) line->points.push_back(path->PointAtDistance(static_cast<float>(i) * spacing));
}
