#pragma once
// Text messages addressed to a method of a scene object by name, as the platform side delivers them.
#include <string>

namespace engine {

// Queues `text` for the method `method` of the scene object named `objectName`. Thread-safe. The frame loop
// delivers queued messages on the main thread at the start of the next frame, never inside the caller:
// every component of the object that has a message handler of that name receives the text; a message to a
// missing object or method is logged and dropped.
void PostObjectMessage(std::string objectName, std::string method, std::string text);

} // namespace engine
