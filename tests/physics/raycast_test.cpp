#include <cmath>

#include "physics_fixture.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"

namespace physics_test {
namespace raycast_test {

using physics::LayerMask;
using physics::RaycastHit;

class Raycast : public PhysicsTest {};

struct MeshRayCase {
    const char* name;
    Vec3 origin, direction;
    bool hits;
    Vec2 uv;
    Vec3 normal;
    float distance;
};

// Casts every case and checks what it hit against `target` (null: any object).
template <size_t N>
void ExpectRays(const MeshRayCase (&cases)[N], const GameObject* target) {
    for (const MeshRayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_EQ(physics::Raycast(c.origin, c.direction, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-4f);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        if (target) {
            EXPECT_EQ(hit.gameObject, target);
        }
    }
}

TEST_F(Raycast, TextureCoordinatesOnAQuadUnderATransform) {
    // The quad faces -z in its own space; turned half a circle about y it faces +z. Local
    // (x, y, -0.5) lands at world (1 - 2x, 2 + 4y, 4).
    GameObject* quad = Make("Quad", {1, 2, 3});
    quad->transform().SetEulerAngles({0, 180, 0});
    quad->transform().SetLocalScale({2, 4, 2});
    quad->AddComponent<MeshCollider>()->SetMesh(CubeMesh(1));
    const MeshRayCase cases[] = {
        {"centre", {1, 2, 10}, {0, 0, -1}, true, {0.5f, 0.5f}, {0, 0, 1}, 6},
        {"lower corner", {1 + 0.9f, 2 - 1.8f, 10}, {0, 0, -3}, true, {0.05f, 0.05f}, {0, 0, 1}, 6},
        {"upper right", {1 - 0.5f, 2 + 1, 10}, {0, 0, -1}, true, {0.75f, 0.75f}, {0, 0, 1}, 6},
        {"back face", {1, 2, -10}, {0, 0, 1}, false, {}, {}, 0},
        {"beside it", {1 + 1.2f, 2, 10}, {0, 0, -1}, false, {}, {}, 0},
    };
    ExpectRays(cases, quad);
}

enum class BodyKind { None, Kinematic, Dynamic };

// A mesh collider reports the hit triangle's uv whether it stands alone or belongs to a body (a
// dynamic body collides with its hull, but rays still meet the mesh).
TEST_F(Raycast, TextureCoordinatesOnACube) {
    const MeshRayCase cases[] = {
        {"front", {0.2f, -0.1f, -5}, {0, 0, 1}, true, {0.7f, 0.4f}, {0, 0, -1}, 4.5f},
        {"right side", {5, 0.3f, -0.2f}, {-1, 0, 0}, true, {0.3f, 0.8f}, {1, 0, 0}, 4.5f},
        {"top, slanted", {-0.25f, 5, 0.1f - 4.5f}, {0, -1, 1}, true, {0.25f, 0.6f}, {0, 1, 0}, 4.5f * std::sqrt(2.0f)},
        {"from inside only back faces", {0, 0, 0}, {0, 0, 1}, false, {}, {}, 0},
    };
    for (BodyKind body : {BodyKind::None, BodyKind::Kinematic, BodyKind::Dynamic}) {
        SCOPED_TRACE(testing::Message() << "body kind " << static_cast<int>(body));
        Engine::Get().Shutdown();
        GameObject* cube = Make("Cube", {0, 0, 0});
        cube->AddComponent<MeshCollider>()->SetMesh(CubeMesh());
        if (body != BodyKind::None) Body(cube, body == BodyKind::Kinematic);
        Frames(1);
        ExpectRays(cases, cube);
    }
}

// A mirrored mesh (a left part made from a right one) turns its triangles inside out; its outward
// faces must still be the ones rays meet. A ray against the mirror image of the cube must hit what
// the mirrored ray hits on the plain cube: the same uv and distance, the normal mirrored.
TEST_F(Raycast, MirroredMeshIsHitOnItsOutwardFaces) {
    const MeshRayCase rays[] = {
        {"front", {0.2f, -0.1f, -5}, {0, 0, 1}, true, {}, {}, 0},
        {"right side", {5, 0.3f, -0.2f}, {-1, 0, 0}, true, {}, {}, 0},
        {"left side", {-5, 0.3f, -0.2f}, {1, 0, 0}, true, {}, {}, 0},
        {"top, slanted", {-0.25f, 5, 0.1f - 4.5f}, {0, -1, 1}, true, {}, {}, 0},
        {"from inside", {0.1f, 0, 0}, {0, 0, 1}, false, {}, {}, 0},
        {"from inside, sideways", {0, 0.1f, 0}, {1, 0, 0}, false, {}, {}, 0},
    };
    const Vec3 mirrors[] = {{-1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {-2, 1, 0.5f}, {-1, -1, -1}, {-1, -1, 1}};
    for (const Vec3& mirror : mirrors) {
        for (BodyKind body : {BodyKind::None, BodyKind::Dynamic}) {
            SCOPED_TRACE(testing::Message() << "scale " << mirror.x << "," << mirror.y << "," << mirror.z << " body kind "
                                            << static_cast<int>(body));
            Engine::Get().Shutdown();
            GameObject* plain = Make("Plain", {0, 0, 0});
            plain->AddComponent<MeshCollider>()->SetMesh(CubeMesh());
            Frames(1);
            // The rays below are cast at |scale| times these points, which the mirrored cube's own
            // space sees as these points mirrored.
            const Vec3 unscale = glm::abs(mirror), flip = glm::sign(mirror);
            std::vector<RaycastHit> expected;
            for (const MeshRayCase& r : rays) {
                RaycastHit hit;
                ASSERT_EQ(physics::Raycast(r.origin * flip, r.direction * flip, hit), r.hits) << r.name;
                expected.push_back(hit);
            }
            Destroy(plain);
            Frames(1);  // gone before the mirrored one comes, or it would push a dynamic body away
            GameObject* mirrored = Make("Mirrored", {0, 0, 0});
            mirrored->transform().SetLocalScale(mirror);
            mirrored->AddComponent<MeshCollider>()->SetMesh(CubeMesh());
            if (body == BodyKind::Dynamic) Body(mirrored, /*kinematic=*/false);
            Frames(1);
            for (size_t i = 0; i < std::size(rays); ++i) {
                SCOPED_TRACE(rays[i].name);
                RaycastHit hit;
                ASSERT_EQ(physics::Raycast(rays[i].origin * unscale, rays[i].direction * unscale, hit), rays[i].hits);
                if (!rays[i].hits) continue;
                EXPECT_EQ(hit.gameObject, mirrored);
                EXPECT_NEAR(glm::distance(hit.textureCoord, expected[i].textureCoord), 0, 1e-4f);
                EXPECT_NEAR(glm::distance(hit.normal, glm::normalize(expected[i].normal / mirror)), 0, 1e-4f);
                EXPECT_NEAR(glm::distance(hit.point, expected[i].point * mirror), 0, 1e-4f);
            }
        }
    }
}

// A collider moved or turned since the last physics step is hit where it is now, never where it
// was: tools are moved by the pointer and cast rays in the same frame.
TEST_F(Raycast, SeesCollidersWhereTheyAreNow) {
    enum class Shape { Box, Bar, Sphere, Mesh };
    struct Case {
        const char* name;
        Shape shape;
        BodyKind body;
        Vec3 moveTo, turnTo;  // position and Euler angles, from the origin and no turn
        Vec3 oldOrigin, newOrigin;  // rays straight down through where it was and where it is
    };
    const Case cases[] = {
        {"fixed box moved", Shape::Box, BodyKind::None, {3, 0, 0}, {}, {0, 5, 0}, {3, 5, 0}},
        {"fixed sphere moved", Shape::Sphere, BodyKind::None, {0, 0, 3}, {}, {0, 5, 0}, {0, 5, 3}},
        {"fixed mesh moved", Shape::Mesh, BodyKind::None, {3, 0, 0}, {}, {0, 5, 0}, {3, 5, 0}},
        {"kinematic box moved", Shape::Box, BodyKind::Kinematic, {0, 0, -3}, {}, {0, 5, 0}, {0, 5, -3}},
        {"dynamic box moved", Shape::Box, BodyKind::Dynamic, {-3, 0, 0}, {}, {0, 5, 0}, {-3, 5, 0}},
        {"dynamic mesh moved", Shape::Mesh, BodyKind::Dynamic, {-3, 0, 0}, {}, {0, 5, 0}, {-3, 5, 0}},
        // A long bar along x turned to lie along z: its ends are somewhere else now.
        {"fixed bar turned", Shape::Bar, BodyKind::None, {}, {0, 90, 0}, {2.5f, 5, 0}, {0, 5, 2.5f}},
        {"kinematic bar turned", Shape::Bar, BodyKind::Kinematic, {}, {0, 90, 0}, {2.5f, 5, 0}, {0, 5, 2.5f}},
        {"dynamic bar turned", Shape::Bar, BodyKind::Dynamic, {}, {0, 90, 0}, {2.5f, 5, 0}, {0, 5, 2.5f}},
    };
    const Vec3 down{0, -1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Shutdown();
        GameObject* o = Make("Thing", {0, 0, 0});
        switch (c.shape) {
        case Shape::Box: Box(o, Vec3(1)); break;
        case Shape::Bar: Box(o, {6, 0.5f, 0.5f}); break;
        case Shape::Sphere: o->AddComponent<SphereCollider>(); break;
        case Shape::Mesh: o->AddComponent<MeshCollider>()->SetMesh(CubeMesh()); break;
        }
        if (c.body != BodyKind::None) Body(o, c.body == BodyKind::Kinematic);
        Frames(2);
        RaycastHit hit;
        ASSERT_TRUE(physics::Raycast(c.oldOrigin, down, hit));
        ASSERT_FALSE(physics::Raycast(c.newOrigin, down, hit));
        o->transform().SetPosition(c.moveTo);
        o->transform().SetEulerAngles(c.turnTo);
        EXPECT_TRUE(physics::Raycast(c.newOrigin, down, hit)) << "where it is";
        EXPECT_FALSE(physics::Raycast(c.oldOrigin, down, hit)) << "where it was";
    }
}

TEST_F(Raycast, PrimitivesAreNotHitFromInside) {
    Box(Make("Box", {0, 0, 0}), {2, 2, 2});
    Make("Ball", {0, 0, 5})->AddComponent<SphereCollider>()->radius = 1;
    Box(Make("Wall", {0, 0, 10}), {4, 4, 0.2f});
    struct Case {
        const char* name;
        Vec3 origin;
        const char* object;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"box from outside", {0, 0, -4}, "Box", 3, {0, 0, -1}},
        {"inside the box", {0, 0, 0}, "Ball", 4, {0, 0, -1}},
        {"inside the ball", {0, 0, 5}, "Wall", 4.9f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(physics::Raycast(c.origin, {0, 0, 1}, hit));
        EXPECT_EQ(hit.gameObject->Name(), c.object);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-4f);
        EXPECT_EQ(hit.textureCoord, Vec2(0));
    }
}

TEST_F(Raycast, LayerMasksLengthAndColliderState) {
    GameObject* near = Make("Near", {0, 0, 2});
    near->SetLayer(3);
    BoxCollider* nearBox = Box(near, {1, 1, 1}, /*trigger=*/true);
    GameObject* far = Make("Far", {0, 0, 6});
    far->SetLayer(5);
    Box(far, {1, 1, 1});
    enum class Change { None, DisableNear, DeactivateNear };
    struct Case {
        const char* name;
        uint32_t mask;
        float maxDistance;
        Change change;
        const char* expected;  // null: no hit
    } cases[] = {
        {"all layers", physics::kAllLayers, INFINITY, Change::None, "Near"},
        {"far layer only", LayerMask(5), INFINITY, Change::None, "Far"},
        {"both layers", LayerMask(3) | LayerMask(5), INFINITY, Change::None, "Near"},
        {"an empty layer", LayerMask(7), INFINITY, Change::None, nullptr},
        {"too short", physics::kAllLayers, 1.4f, Change::None, nullptr},
        {"just long enough", physics::kAllLayers, 1.6f, Change::None, "Near"},
        {"near disabled", physics::kAllLayers, INFINITY, Change::DisableNear, "Far"},
        {"near inactive", physics::kAllLayers, INFINITY, Change::DeactivateNear, "Far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nearBox->SetEnabled(c.change != Change::DisableNear);
        near->SetActive(c.change != Change::DeactivateNear);
        RaycastHit hit;
        const bool hits = physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        ASSERT_EQ(hits, c.expected != nullptr);
        if (hits) {
            EXPECT_EQ(hit.gameObject->Name(), c.expected);
        }
    }
}

TEST_F(Raycast, MeshColliderKeepsTheMeshAsAssigned) {
    auto mesh = CubeMesh(1);
    auto* collider = Make("Quad", {0, 0, 0})->AddComponent<MeshCollider>();
    collider->SetMesh(mesh);
    for (Vec3& v : mesh->vertices) v.z += 10;
    RaycastHit hit;
    ASSERT_TRUE(physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    collider->SetMesh(mesh);
    ASSERT_TRUE(physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-4f);
}

TEST_F(Raycast, FromTheCameraThroughAPixel) {
    GameObject* eye = Make("Camera", {0, 0, -5});
    auto* camera = eye->AddComponent<Camera>();
    Make("Quad", {0, 0, 0})->AddComponent<MeshCollider>()->SetMesh(CubeMesh(1));

    // Headless projection: the lower-left pixel at depth d lies d * tan(fov / 2) down and
    // aspect times that to the left.
    const float d = 2, halfHeight = d * std::tan(glm::radians(30.0f));
    const Vec3 corner = camera->ScreenToWorldPoint({0, 0, d});
    EXPECT_NEAR(glm::distance(corner, Vec3(-halfHeight * camera->Aspect(), -halfHeight, -5 + d)), 0, 1e-4f);
    EXPECT_NEAR(camera->Aspect(), static_cast<float>(screen::Width()) / static_cast<float>(screen::Height()), 1e-6f);

    const Vec3 onQuad{0.2f, 0.1f, -0.5f};
    const Vec3 pixel = camera->WorldToScreenPoint(onQuad);
    RaycastHit hit;
    ASSERT_TRUE(physics::RaycastFromScreen(*camera, {pixel.x, pixel.y}, hit));
    EXPECT_NEAR(glm::distance(hit.point, onQuad), 0, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.x, 0.7f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.6f, 1e-4f);
    EXPECT_FALSE(physics::RaycastFromScreen(*camera, {pixel.x, pixel.y}, hit, 4.0f));
}

}  // namespace raycast_test
}  // namespace physics_test
