#pragma once
// The ".asset" files of the fishing core: each names its class, whose reader makes the engine object.
// Register() makes the engine load them by kind ("asset"), from packages and built-in resources alike.
#include "fishing/data/asset_file.h"
#include "platform/engine/object.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace FishingGame::DataAssets {

// Makes a free (not yet engine-owned) object from a decoded file; null with a reason.
using Reader = std::function<std::unique_ptr<engine::Object>(const DataFile::File& file, std::string& error)>;

// Adds a class's reader (idempotent by name).
void AddType(const std::string& typeName, Reader reader);
// Registers the asset kind "asset" with the engine and the readers of the fishing classes.
void Register();

// Decodes the bytes into a free object of the class the file names; null with a reason.
std::unique_ptr<engine::Object> Read(std::span<const uint8_t> bytes, std::string& error);

} // namespace FishingGame::DataAssets
