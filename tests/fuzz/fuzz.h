#pragma once
// The entry points of a fuzz target: libFuzzer calls them, and so does the replay driver that runs a
// corpus through a target where libFuzzer is not available.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional one-time set-up before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
