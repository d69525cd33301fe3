#include "shell/notify_icon.h"

#include <string>

namespace fonika {

void installNotifyIcon(Program& program, std::string_view tip) {
    program.shownIconTip = std::string(tip.substr(0, notifyIconTipLimit));
    program.ports.trayIcon.showIcon(*program.shownIconTip);
}

void onShellRestarted(Program& program) {
    if (program.shownIconTip) program.ports.trayIcon.showIcon(*program.shownIconTip);
}

void removeNotifyIcon(Program& program) {
    if (!program.shownIconTip) return;
    program.shownIconTip.reset();
    program.ports.trayIcon.hideIcon();
}

void onNoNotificationArea(Program& program) {
    MainWindowPort& window = program.ports.mainWindow;
    if (!program.shownIconTip || !window.exists() || window.isVisible()) return;
    window.setVisible(true);
    program.ports.process.reportProblem(
        "Fonika: started hidden (隐藏), but the desktop has no notification area to hold the icon, "
        "so the window is shown.");
}

}  // namespace fonika
