#include "shell/notify_icon.h"

namespace fonika {

void registerTaskbarCreated(Program& program) {
    program.taskbarCreatedMessage = program.ports.notifyIcon.registerTaskbarCreated();
}

void installMessageHook(Program& program, NotifyCallback callback) {
    program.ports.notifyIcon.installMessageHook();
    program.hookInstalled = true;
    program.notifyCallback = callback;
}

void installNotifyIcon(Program& program, std::string_view tip, NotifyCallback callback) {
    installMessageHook(program, callback);
    NotifyIconRecord& record = program.notifyIconRecord;
    record.cbSize = notifyIconRecordSize;
    record.hasWindow = true;
    record.hasIcon = true;
    record.uID = 1;
    record.uFlags = nifMessage | nifIcon | nifTip;
    record.uCallbackMessage = notifyIconMessage;
    // The tip field holds 127 bytes and the terminating zero.
    record.szTip = std::string(tip.substr(0, notifyIconTipBytes - 1));
    addNotifyIcon(program);
}

void addNotifyIcon(Program& program) { program.ports.notifyIcon.addNotifyIcon(program.notifyIconRecord); }

void deleteNotifyIcon(Program& program) {
    program.ports.notifyIcon.deleteNotifyIcon(program.notifyIconRecord);
}

HookResult notifyHookProc(Program& program, std::uint32_t message, std::uintptr_t /*wParam*/,
                          std::intptr_t lParam) {
    if (message == wmDestroy) {
        if (program.hookInstalled) {
            program.ports.notifyIcon.removeMessageHook();
            program.hookInstalled = false;
            deleteNotifyIcon(program);
        }
        return {};
    }
    if (message == notifyIconMessage) {
        if (program.notifyCallback != nullptr) {
            program.notifyCallback(program, static_cast<std::int32_t>(lParam));
        }
        return {false, 0};
    }
    if (program.taskbarCreatedMessage != 0 && message == program.taskbarCreatedMessage) {
        addNotifyIcon(program);
    }
    return {};
}

}  // namespace fonika
