// The help message box.
//   + a QMessageBox with the caption and the text (CR LF line ends shown as line breaks), the
//     warning icon and one OK button, which reads 确定 (no Qt translation is loaded)
//   + no owner and not modal: the program's windows keep answering the pointer while it is open;
//     it stays on top of the other windows, as a system-modal box does; showMessage() returns when it is dismissed,
//     dispatching messages meanwhile (its own event loop)
#pragma once

#include "platform/ports.h"

namespace fonika::qt {

class MessageBox final : public MessageBoxPort {
public:
    void showMessage(std::string_view text, std::string_view caption) override;
};

}  // namespace fonika::qt
