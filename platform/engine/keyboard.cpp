/*
 * Keeps the keyboard's visibility in one process-wide atomic flag; relaxed access orders no other
 * data around it.
 */
#include "platform/engine/keyboard.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<bool> g_visible{false};
} // namespace

bool TouchScreenKeyboard::visible() { return g_visible.load(std::memory_order_relaxed); }
void TouchScreenKeyboard::SetVisible(bool visible) { g_visible.store(visible, std::memory_order_relaxed); }

} // namespace engine
