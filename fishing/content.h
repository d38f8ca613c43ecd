#pragma once
// What the fishing core adds to the engine: the ".asset" kind of its data assets and the components
// that content files name. Idempotent.
namespace FishingGame {
void RegisterContent();
}
