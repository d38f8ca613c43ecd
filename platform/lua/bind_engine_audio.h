#pragma once
// The engine's audio types under CS.Engine: AudioSource (an addable component), AudioListener and the
// entries of a source's play log. Idempotent; calls BindEngine first.
namespace lua {
void BindEngineAudio();
}
