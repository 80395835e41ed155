#pragma once
// The cut object of the cutting bench: at the end of a cut it clears what the closed track
// encloses in its texture.
#include "platform/core/object.h"

class gridCube : public eng::Component {
    ENG_TYPE(gridCube, eng::Component)
public:
    // Fills from the texture's centre up to the erased (transparent white) track, and uploads.
    void FinishCutting();
    static void Reflect(eng::TypeBuilder<gridCube>& t);
};
