#pragma once
// Developer aids that live in the scene: a line drawn once along an authored curve, and two
// markers with no behaviour of their own.
#include "platform/core/object.h"

namespace eng {
class Path;
class LineRenderer;
}

class LRPath : public eng::Component {
    ENG_TYPE(LRPath, eng::Component)
public:
    eng::Handle<eng::Path> linePath;
    int pointNumbers = 0;

    // Points evenly spaced by distance from the curve's start, the last one a spacing short of
    // its end; later changes to the curve are not followed.
    void Awake() override;
    static void Reflect(eng::TypeBuilder<LRPath>& t);

private:
    eng::Handle<eng::LineRenderer> myLR;
};

class TestCompression : public eng::Component {
    ENG_TYPE(TestCompression, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<TestCompression>& t) {}
};

class targetCircle : public eng::Component {
    ENG_TYPE(targetCircle, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<targetCircle>& t) {}
};
