#pragma once
// Registration of the collider components with the scene files ("BoxCollider", "SphereCollider",
// "MeshCollider"). The program calls RegisterPhysicsComponents() once at start-up.
// Depends on engine/scene, engine/physics.

namespace engine {

// Idempotent.
void RegisterPhysicsComponents();

}  // namespace engine
