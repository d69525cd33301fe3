#include "platform/win32/shell_messages.h"

namespace fonika::win32 {

NotifyIconRecord notifyIconRecordFor(std::string_view ansiTip) {
    NotifyIconRecord record;
    record.cbSize = notifyIconRecordSize;
    record.uID = 1;
    record.uFlags = nifMessage | nifIcon | nifTip;
    record.uCallbackMessage = notifyIconMessage;
    record.szTip = std::string(ansiTip.substr(0, notifyIconTipBytes - 1));
    return record;
}

HookMessage hookMessageOf(std::uint32_t message, std::intptr_t lParam, std::uint32_t taskbarCreated) {
    if (message == wmDestroy) return HookMessage::windowGoing;
    if (message == notifyIconMessage) {
        // lParam holds the mouse message that the shell reports for the icon; wParam, the icon's
        // identifier, is not needed.
        if (lParam == static_cast<std::intptr_t>(wmLButtonDown)) return HookMessage::iconPressed;
        if (lParam == static_cast<std::intptr_t>(wmRButtonUp)) return HookMessage::iconMenuRequested;
        return HookMessage::iconOther;
    }
    if (taskbarCreated != 0 && message == taskbarCreated) return HookMessage::shellRestarted;
    return HookMessage::other;
}

bool passesOn(HookMessage meaning) {
    switch (meaning) {
    case HookMessage::iconPressed:
    case HookMessage::iconMenuRequested:
    case HookMessage::iconOther:
        return false;
    default:
        return true;
    }
}

RunValue runValueFor(const StartEntry& entry) {
    return {std::string(runKeyPath), entry.name, "\"" + entry.executablePath + "\" " + entry.argument};
}

}  // namespace fonika::win32
