#pragma once
// Registers the core classes the scripts use (logging, files, constants, language, frame rate, general
// tools, platform bridge) under CS.Common.Util. Idempotent; call after lua::BindEngine, before Env::Open.
namespace lua {
void BindCore();
}
