// Components that the bundled demo content uses.
#include "host.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/time.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace host {
namespace {

// Logs a line every `interval` seconds of game time, so a run shows the loop and timed calls working.
class Heartbeat : public engine::ScriptBehaviour {
public:
    float interval = 1.0f;
    int beats = 0;

    Heartbeat()
    {
        RegisterMethod("Beat", [this] {
            ++beats;
            engine::Debug::Log(fmt::format("heartbeat {}: game time {:.2f} s, frame {}", beats, engine::Time::time(),
                                           engine::Time::frameCount()));
        });
    }
    void Start() override { InvokeRepeating("Beat", interval, interval); }
};

} // namespace

void RegisterComponents()
{
    engine::ComponentFactory::Register("Heartbeat", [](engine::GameObject& go, const nlohmann::json& s) -> engine::Component* {
        auto* h = go.AddComponent<Heartbeat>();
        h->interval = s.value("interval", 1.0f);
        if (!(h->interval > 0.00001f)) throw std::invalid_argument("interval must be above 0");
        return h;
    });
}

} // namespace host
