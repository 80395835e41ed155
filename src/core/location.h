#pragma once
// The scene's anchors: the camera's resting pose, where the customer stands, and for each step
// anchor index where the shoe is held and where the camera first looks from.
#include <vector>

#include "platform/core/object.h"

class heelManufacture;
class soleManufacture;

class Location : public eng::Component {
    ENG_TYPE(Location, eng::Component)
public:
    eng::Handle<eng::GameObject> defaultCameraObject;
    eng::Handle<eng::GameObject> defaultCharacterObject;
    static void Reflect(eng::TypeBuilder<Location>& t) {
        t.Field("defaultCameraObject", &Location::defaultCameraObject)
            .Field("defaultCharacterObject", &Location::defaultCharacterObject);
    }
};

class myLocation : public Location {
    ENG_TYPE(myLocation, Location)
public:
    // Parallel arrays: one step anchor index selects one holder, one shoe pose, one camera pose.
    std::vector<eng::Handle<eng::GameObject>> repairPlace;
    std::vector<eng::Handle<eng::GameObject>> cameraPlace;
    std::vector<eng::Handle<eng::GameObject>> objectPlace;
    // The two workbenches, the stations of the sole cutting and of the heel turning.
    eng::Handle<soleManufacture> _soleManufacture;
    eng::Handle<heelManufacture> _heelManufacture;
    static void Reflect(eng::TypeBuilder<myLocation>& t);
};
