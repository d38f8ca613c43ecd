#pragma once
// The render, physics, particle and animator types scripts reach under CS.Engine: shaders, materials,
// property blocks, meshes, renderers, the camera's render members, render textures, command buffers,
// projectors, lights, render settings, colliders and physics, particle systems and animators.
namespace lua {

// Registers the classes (once; later calls do nothing). BindEngine calls it.
void BindRender();

namespace renderbind {
void RegisterMaterials();
void RegisterScene();
void RegisterCamera();
void RegisterPhysics();
void RegisterParticles();
void RegisterAnimator();
void RegisterContent();
} // namespace renderbind

} // namespace lua
