#pragma once
#include "host_options.h"

namespace host {

// Sets the engine up for a content folder and runs the frame loop. Returns the process exit code;
// problems with the options or the content are reported on stderr with a non-zero code.
int RunHost(const Options& options);

// Registers the components that content scenes can name.
void RegisterComponents();

// Adds the script bindings of the fishing core, the toolkit and the UI kit to the environment's.
void RegisterBinders();

} // namespace host
