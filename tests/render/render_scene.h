#pragma once
// The small test scene: every mesh, material and effect comes from its files.
#include "platform/core/engine.h"

inline void LoadRenderTestScene() { eng::Engine::Get().LoadSceneNow("RenderTest"); }
