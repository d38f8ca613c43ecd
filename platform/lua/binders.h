#pragma once
// Bind functions of libraries that sit above the one that binds the rest (the fishing core, the toolkit,
// the UI kit). The host adds them once at start; the environment runs them after its own bindings, in the
// order added. Each must be idempotent, as every bind function is.
namespace lua {
void AddBinder(void (*bind)());
void RunBinders();
} // namespace lua
