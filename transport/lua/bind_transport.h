#pragma once
// Registers the byte streams (CS.Common.Util.DataInputStream, DataOutputStream). Idempotent.
namespace lua {
void BindTransport();
}
