#include "platform/win32/registry_start_entry.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace fonika::win32 {

void RegistryStartEntry::writeStartEntry(const StartEntry& entry) {
    const std::wstring runKey = widen(entry.runKey);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS &&
        RegCreateKeyExW(HKEY_CURRENT_USER, runKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return;
    }
    const std::wstring name = widen(entry.name);
    const std::wstring data = widen(entry.commandText);
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));  // with the zero
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
    RegCloseKey(key);
}

void RegistryStartEntry::removeStartEntry(const StartEntry& entry) {
    const std::wstring runKey = widen(entry.runKey);
    const std::wstring name = widen(entry.name);
    bool removed = false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        removed = RegDeleteValueW(key, name.c_str()) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    if (!removed) {
        const std::wstring subKey = runKey + L"\\" + name;
        RegDeleteKeyW(HKEY_CURRENT_USER, subKey.c_str());
    }
}

}  // namespace fonika::win32
