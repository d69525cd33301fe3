#include "platform/win32/registry_start_entry.h"

#include <windows.h>

#include "platform/win32/file_store.h"
#include "platform/win32/shell_messages.h"
#include "platform/win32/text.h"

namespace fonika::win32 {

namespace {

std::string runKeyText(const RunValue& value) { return "HKEY_CURRENT_USER\\" + value.key; }

}  // namespace

Problem RegistryStartEntry::writeStartEntry(const StartEntry& entry) {
    const RunValue value = runValueFor(entry);
    const std::wstring runKey = widen(value.key);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        const LSTATUS created = RegCreateKeyExW(HKEY_CURRENT_USER, runKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                                nullptr, &key, nullptr);
        if (created != ERROR_SUCCESS) {
            return runKeyText(value) + " could not be opened (" + systemErrorText(static_cast<DWORD>(created)) + ")";
        }
    }
    const std::wstring name = widen(value.name);
    const std::wstring data = widen(value.data);
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));  // with the zero
    const LSTATUS set =
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
    RegCloseKey(key);
    if (set != ERROR_SUCCESS) {
        return "the value " + value.name + " under " + runKeyText(value) + " could not be set (" +
               systemErrorText(static_cast<DWORD>(set)) + ")";
    }
    return std::nullopt;
}

Problem RegistryStartEntry::removeStartEntry(const StartEntry& entry) {
    const RunValue value = runValueFor(entry);
    const std::wstring runKey = widen(value.key);
    const std::wstring name = widen(value.name);
    LSTATUS removed = ERROR_FILE_NOT_FOUND;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        removed = RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
    }
    if (removed == ERROR_SUCCESS) return std::nullopt;
    const std::wstring subKey = runKey + L"\\" + name;
    const LSTATUS keyRemoved = RegDeleteKeyW(HKEY_CURRENT_USER, subKey.c_str());
    // Neither a value nor a key of that name: nothing was there to remove.
    if (keyRemoved == ERROR_SUCCESS || (removed == ERROR_FILE_NOT_FOUND && keyRemoved == ERROR_FILE_NOT_FOUND)) {
        return std::nullopt;
    }
    return "the value " + value.name + " under " + runKeyText(value) + " could not be deleted (" +
           systemErrorText(static_cast<DWORD>(removed != ERROR_FILE_NOT_FOUND ? removed : keyRemoved)) + ")";
}

}  // namespace fonika::win32
