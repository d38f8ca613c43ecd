#pragma once
// Registers the web-service classes (layer, settings, listener, records, logo settings). Idempotent.
namespace lua {
void BindWebService();
}
