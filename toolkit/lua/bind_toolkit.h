#pragma once
// The toolkit's classes as scripts see them: the tween facade and its handles (CS.Engine.Tween,
// CS.Engine.TweenSequence), path tweens, flights and idle motions, delays, picking and screen tools,
// the script helpers and reference tables. Idempotent; the host adds it with lua::AddBinder.
namespace toolkit {
void BindLua();
}
