#pragma once
// The toolkit's components as object templates and scene files describe them: each component type by
// its class name ("Delay", "CoinFly", ...; the two reference tables as "GameKit.ReferenceCollector" and
// "ReferenceCollector") with its fields by their script names. References name objects of the template
// ({ "ref": "path" }, with "component" for a component).
#include "platform/engine/ui/template_types.h"

#include <vector>

namespace toolkit {

// Registers the types (idempotent). The host calls it at start, before scenes or templates are built.
void RegisterTemplateTypes();

// The fields every GameKit::Tweener has, for the template types of concrete tweens: "loopStyle"
// (Once, Loop, PingPong), "easeType" (the ease names), "duration", "delay", "ignoreTimeScale",
// "useEnable", "useFixedUpdate".
std::vector<engine::ui::TemplateField> TweenerTemplateFields();

} // namespace toolkit
