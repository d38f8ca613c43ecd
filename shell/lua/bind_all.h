#pragma once
// Every binding the host offers to scripts: engine, core, transport and shell classes. Idempotent; the
// environment calls it before it opens.
namespace XluaTool {
void BindAll();
}
