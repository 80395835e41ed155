/*
 * Captures both ends of a morph once and rewrites the mesh when the coefficient changes. Awake
 * copies the positions and normals of both shapes, so later edits to the target's mesh do not
 * reach the morph. MeshUpdating mixes from those copies and not from the mesh's current vertices,
 * so rounding does not build up over frames. CheckLoaded reports a bad pairing as a load failure,
 * while Awake repeats the test and settles for a morph that does not move.
 */
#include "geometry/mesh_lerping.h"

#include "geometry/mesh_edit.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

void meshLerping::Reflect(eng::TypeBuilder<meshLerping>& t) {
    t.Field("targetObject", &meshLerping::targetObject)
        .Field("lerpCoef", &meshLerping::lerpCoef)
        .Field("myFilter", &meshLerping::myFilter)
        .Method("MeshUpdating", &meshLerping::MeshUpdating);
}
ENG_REGISTER(meshLerping)

void meshLerping::CheckLoaded(eng::LoadContext& ctx) const {
    const eng::Mesh* own = geometry::DrawnMeshOf(&gameObject());
    // The lines after each check dereference the pointer it tested, so they count on Fail not
    // returning.
    if (!own) ctx.Fail("its object needs a mesh filter with a mesh to morph");
    eng::FieldScope field(ctx, "targetObject");
    if (!targetObject) ctx.Fail("needs the object whose mesh is the other end of the morph");
    const eng::Mesh* target = geometry::DrawnMeshOf(targetObject.Get());
    if (!target) ctx.Fail("object \"" + targetObject->Name() + "\" has no mesh filter with a mesh");
    if (const std::string problem = geometry::MorphMismatch(*own, *target); !problem.empty())
        ctx.Fail("object \"" + targetObject->Name() + "\": " + problem);
}

void meshLerping::Awake() {
    eng::MeshFilter* filter = gameObject().GetComponent<eng::MeshFilter>();
    if (!filter) {
        eng::LogWarning("meshLerping on " + gameObject().Name() + " has no mesh filter");
        return;
    }
    myFilter = filter;
    myMesh = filter->GetMeshInstance();
    // Lies outside the clamped range 0..1, so the first MeshUpdating writes even at coefficient 0.
    writtenCoef_ = -1;
    allVerticles = myMesh->vertices;
    startVert = myMesh->vertices;
    startNormals_ = myMesh->normals;
    // Without a fitting target the morph keeps the own shape at both ends.
    endVert = startVert;
    endNormals_ = startNormals_;
    const eng::Mesh* target = geometry::DrawnMeshOf(targetObject.Get());
    if (!target || !geometry::MorphMismatch(*myMesh, *target).empty()) {
        eng::LogWarning("meshLerping on " + gameObject().Name() + " has no target mesh with its vertex order");
        return;
    }
    std::copy_n(target->vertices.begin(), endVert.size(), endVert.begin());
    // A target with too few normals leaves the end normals equal to the start ones: the shape
    // morphs and the shading normals hold.
    if (target->normals.size() >= endNormals_.size())
        std::copy_n(target->normals.begin(), endNormals_.size(), endNormals_.begin());
}

void meshLerping::MeshUpdating() {
    if (!myMesh) return;
    // Clamped before the comparison, so going from 1.2 to 1.5 counts as no change.
    const float t = eng::Clamp01(lerpCoef);
    if (t == writtenCoef_) return;
    writtenCoef_ = t;
    geometry::LerpVertices(startVert, endVert, t, allVerticles);
    geometry::WriteMorph(*myMesh, allVerticles, startNormals_, endNormals_, t);
}
