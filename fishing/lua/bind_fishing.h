#pragma once
// Script bindings of the fishing core under CS.FishingGame (CS.FishingGame.TollGate.Data for the data
// assets). Idempotent; the host adds it with lua::AddBinder, tests call it before opening the
// environment.
namespace FishingGame {
void BindLua();
}
