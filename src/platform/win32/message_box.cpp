#include "platform/win32/message_box.h"

#include "platform/win32/text.h"

namespace fonika::win32 {

void MessageBoxes::showMessage(std::string_view text, std::string_view caption, const MessageBoxStyle& style) {
    UINT flags = 0;
    switch (style.icon) {
    case MessageIcon::exclamation:
        flags |= MB_ICONEXCLAMATION;
        break;
    }
    flags |= style.okButtonOnly ? MB_OK : MB_OKCANCEL;
    if (style.systemModal) flags |= MB_SYSTEMMODAL;
    const std::wstring wideText = widen(text);
    const std::wstring wideCaption = widen(caption);
    MessageBoxW(style.hasOwner ? owner_.handle() : nullptr, wideText.c_str(), wideCaption.c_str(), flags);
}

}  // namespace fonika::win32
