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

HookMessage hookMessageOf(std::uint32_t message, std::uint32_t taskbarCreatedMessage) {
    if (message == wmDestroy) return HookMessage::windowGoing;
    if (message == notifyIconMessage) return HookMessage::iconMessage;
    if (taskbarCreatedMessage != 0 && message == taskbarCreatedMessage) return HookMessage::shellRestarted;
    return HookMessage::other;
}

bool passesOn(HookMessage meaning) { return meaning != HookMessage::iconMessage; }

RunValue runValueFor(const StartEntry& entry) {
    return {std::string(runKeyPath), entry.name, "\"" + entry.executablePath + "\" " + entry.argument};
}

}  // namespace fonika::win32
