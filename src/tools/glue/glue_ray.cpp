/*
 * Finds the glue under a tool by testing the nearest hit for layer first and glueMesh second.
 */
#include "tools/glue/glue_ray.h"

#include "geometry/glue_mesh.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

glueMesh* LookDownForGlue(const eng::Transform& tool, eng::physics::RaycastHit& hit) {
    if (!eng::physics::Raycast(tool.Position(), -tool.Up(), hit)) return nullptr;
    // A rejected object is already in `hit` by now, so callers may read `hit` only after a
    // non-null result.
    if (!hit.gameObject || hit.gameObject->Layer() != kGlueLayer) return nullptr;
    glueMesh* layer = hit.gameObject->GetComponent<glueMesh>();
    if (layer) eng::Log("RAycGLUE " + hit.gameObject->Name());
    return layer;
}
