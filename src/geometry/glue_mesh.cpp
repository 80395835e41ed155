#include "geometry/glue_mesh.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "ui/ui_manager.h"

using eng::Vec3;

void glueMesh::Reflect(eng::TypeBuilder<glueMesh>& t) {
    t.Field("myCol", &glueMesh::myCol)
        .Field("myFilter", &glueMesh::myFilter)
        .Field("radius", &glueMesh::radius)
        .Field("coef", &glueMesh::coef)
        .Field("winCoef", &glueMesh::winCoef)
        .Field("allVert", &glueMesh::allVert)
        .Field("curVert", &glueMesh::curVert)
        .Method("SetValues", &glueMesh::SetValues);
}
ENG_REGISTER(glueMesh)

void glueMesh::SetValues() {
    eng::MeshFilter* filter = gameObject().GetComponent<eng::MeshFilter>();
    if (!filter) {
        eng::LogWarning("glueMesh on " + gameObject().Name() + " has no mesh filter to lift");
        return;
    }
    myFilter = filter;
    myCol = gameObject().GetComponent<eng::MeshCollider>();
    myMesh = filter->GetMeshInstance();
    // Prepared again (a level that lists a gluing step twice prepares its layer twice), the layer
    // starts over from the raised shape of its first preparation and counts anew: a snapshot of
    // the sunk shape would sink it deeper each time, where no contact lifts it into view, and the
    // count kept would finish the next gluing at its first lifted vertex.
    if (preparations_ == 0 || startVerticles.size() != myMesh->vertices.size()) startVerticles = myMesh->vertices;
    ++preparations_;
    curVert = 0;
    endVerticles.resize(startVerticles.size());
    for (size_t i = 0; i < startVerticles.size(); ++i) endVerticles[i] = startVerticles[i] - Vec3(0, 0, 1);
    allVert = static_cast<int>(startVerticles.size());
    neighbours_.Build(*myMesh);
    MoveVertToCentre(coef);
}

// Sinking moves every vertex by the same offset, so the normals stay as they are.
void glueMesh::MoveVertToCentre(float c) {
    allVerticles.resize(startVerticles.size());
    for (size_t i = 0; i < startVerticles.size(); ++i) allVerticles[i] = eng::Lerp(startVerticles[i], endVerticles[i], c);
    myMesh->vertices = allVerticles;
    myMesh->MarkVerticesChanged(eng::VertexAttribute::Position, 0, static_cast<uint32_t>(allVerticles.size()));
    if (eng::MeshCollider* collider = myCol.Get()) collider->SetMesh(myMesh);
}

void glueMesh::MoveTrisDist(const Vec3& point) {
    if (!myMesh) return;
    const Vec3 local = transform().InverseTransformPoint(point);
    const uint32_t preparation = preparations_;
    moved_.clear();
    for (size_t i = 0; i < allVerticles.size(); ++i) {
        const Vec3& current = allVerticles[i];
        const float d = glm::distance(current, local);
        if (!(d < radius)) continue;
        const float t = eng::InverseLerp(kFullLiftReach, radius, d);
        const Vec3 target = eng::Lerp(startVerticles[i], endVerticles[i], t);
        // Only ever lifted, and a fully lifted vertex is left alone, so each one counts once.
        if (!(target.z > current.z) || current.z == startVerticles[i].z) continue;
        if (target.z == startVerticles[i].z) {
            ++curVert;
            if (winCoef * static_cast<float>(allVert) <= static_cast<float>(curVert) && !OnGlueMeshFinish.Empty()) {
                OnGlueMeshFinish.Raise();
                // A handler that prepared the layer again has rewritten it; this pass is over.
                if (preparations_ != preparation) return;
            }
        }
        allVerticles[i] = target;
        moved_.push_back(static_cast<uint32_t>(i));
    }
    WriteMoved();
}

void glueMesh::MoveTrises(int trianglIndex) {
    eng::Log("MOVING TRISES " + std::to_string(trianglIndex));
    if (!myMesh || trianglIndex < 0) return;
    allVerticles = myMesh->vertices;
    moved_.clear();
    const size_t first = size_t(trianglIndex) * 3;
    for (size_t k = first; k <= first + 2 && k < allVerticles.size() && k < startVerticles.size(); ++k) {
        allVerticles[k] = startVerticles[k];
        moved_.push_back(static_cast<uint32_t>(k));
    }
    WriteMoved();
    if (eng::MeshCollider* collider = myCol.Get()) collider->SetMesh(myMesh);
}

void glueMesh::WriteMoved() {
    if (moved_.empty()) return;
    if (myMesh->vertices.size() != allVerticles.size()) {  // changed behind the layer's back: rewrite it whole
        myMesh->vertices = allVerticles;
        myMesh->RecalculateNormals();
        return;
    }
    eng::VertexRange positions;
    for (uint32_t i : moved_) {
        myMesh->vertices[i] = allVerticles[i];
        positions.Add(i, i + 1);
    }
    myMesh->MarkVerticesChanged(eng::VertexAttribute::Position, positions.first, positions.end);
    const eng::VertexRange normals = neighbours_.RecalculateNormalsAround(*myMesh, moved_);
    myMesh->MarkVerticesChanged(eng::VertexAttribute::Normal, normals.first, normals.end);
}

float glueMesh::Progress() const { return eng::InverseLerp(0, winCoef * static_cast<float>(allVert), static_cast<float>(curVert)); }

void glueMesh::Update() {
    if (uiManager* ui = uiManager::Instance.Get()) ui->UpdateProgressBar(Progress());
}
