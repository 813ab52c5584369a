/*
 * Translates native input events into the window messages a procedure expects and posts them, so
 * nothing reaches a procedure until the queue is read. Keys, text and buttons have helpers of
 * their own; the other kinds map directly to one message. Typed characters reach the queue from
 * text events, apart from the few that a key press makes itself.
 */
#include "platform/text_cp1252.h"
#include "platform/virtual_keys.h"
#include "platform/window_backend.h"

namespace platform {
namespace {

constexpr MessageLong kRepeatBit = 1L << 30;
constexpr MessageLong kAltBit = 1L << 29;
constexpr MessageLong kReleaseBits = (1L << 31) | (1L << 30);

// Keys whose character Windows makes from the key press itself.
bool KeyMakesCharacter(int vk) {
    // The parameter and the namespace share the name vk; before :: the compiler looks for
    // namespaces and types, so the parameter does not get in the way.
    return vk == vk::kBack || vk == vk::kTab || vk == vk::kReturn || vk == vk::kEscape;
}

void DeliverKey(const NativeEvent& e) {
    // F10 counts as a system key even without Alt, but then the Alt bit stays clear.
    const bool system = e.alt || e.key == vk::kF10;
    // The low bit is a repeat count of 1. A repeated key with Alt held gives 0x60000001.
    MessageLong bits = 1 | (e.alt ? kAltBit : 0);
    if (e.kind == NativeEvent::kKeyDown) {
        if (e.repeat) bits |= kRepeatBit;
        PostMessage(e.window, system ? msg::kSysKeyDown : msg::kKeyDown,
                    static_cast<MessageParam>(e.key), bits);
        // Posted after the key down, so the procedure sees the key before its character. System
        // keys make no character here.
        if (!system && KeyMakesCharacter(e.key))
            PostMessage(e.window, msg::kChar, static_cast<MessageParam>(e.key), bits);
    } else {
        PostMessage(e.window, system ? msg::kSysKeyUp : msg::kKeyUp,
                    static_cast<MessageParam>(e.key), bits | kReleaseBits);
    }
}

void DeliverText(const NativeEvent& e) {
    for (char c : Utf8ToCp1252(e.text))
        PostMessage(e.window, msg::kChar, static_cast<uint8_t>(c), 1);
}

void DeliverButton(const NativeEvent& e) {
    static const uint32_t kDown[3] = {msg::kLButtonDown, msg::kRButtonDown, msg::kMButtonDown};
    static const uint32_t kUp[3] = {msg::kLButtonUp, msg::kRButtonUp, msg::kMButtonUp};
    // Guards the table index; other buttons post nothing.
    if (e.button < 1 || e.button > 3) return;
    PostMessage(e.window, e.down ? kDown[e.button - 1] : kUp[e.button - 1], 0, PackPoint(e.x, e.y));
}

}  // namespace

void DeliverNativeEvent(const NativeEvent& e) {
    switch (e.kind) {
    case NativeEvent::kKeyDown:
    case NativeEvent::kKeyUp:
        DeliverKey(e);
        break;
    case NativeEvent::kText:
        DeliverText(e);
        break;
    case NativeEvent::kMouseMove:
        PostMessage(e.window, msg::kMouseMove, 0, PackPoint(e.x, e.y));
        break;
    case NativeEvent::kMouseButton:
        DeliverButton(e);
        break;
    case NativeEvent::kMouseLeave:
        PostMessage(e.window, msg::kMouseLeave);
        break;
    case NativeEvent::kResized:
        PostMessage(e.window, msg::kSize, 0, PackPoint(e.x, e.y));
        break;
    case NativeEvent::kExposed:
        PostMessage(e.window, msg::kPaint);
        break;
    case NativeEvent::kCloseRequest:
        // The window is checked first, so that a request for a vanished window does not use up the
        // single close delivery of the run.
        if (IsWindow(e.window) && detail::TakeCloseDelivery()) PostMessage(e.window, msg::kClose);
        break;
    }
}

}  // namespace platform
