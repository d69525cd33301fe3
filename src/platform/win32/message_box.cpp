#include "platform/win32/message_box.h"

#include "platform/win32/text.h"

namespace fonika::win32 {

void MessageBoxes::showMessage(std::string_view text, std::string_view caption) {
    const std::wstring wideText = widen(text);
    const std::wstring wideCaption = widen(caption);
    MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), MB_ICONEXCLAMATION | MB_OK | MB_SYSTEMMODAL);
}

}  // namespace fonika::win32
