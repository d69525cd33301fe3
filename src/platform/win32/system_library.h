// Functions of the system libraries that the program needs only once its window is made: the
// shell's (the notification icon, opening a link), its helpers' (the registered browser), COM's
// and the sound system's. Imported the usual way, those libraries (and what they load in turn)
// load before the program's first line runs, which under Wine costs the start more than loading
// them later does; looked up here, they load on the first call.
// Implements: systemFunction, a function pointer of the function's own type, from the library
// already loaded or loaded now (LoadLibraryW), by GetProcAddress.
// Does not: free a library (it stays loaded until the program ends); report a failure other than
// with a null pointer.
#pragma once

#include <windows.h>

namespace fonika::win32 {

// Call once and keep the result: `static const auto f = systemFunction<decltype(&F)>(L"x.dll", "F");`
template <class Function>
Function systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    if (module == nullptr) module = LoadLibraryW(library);
    if (module == nullptr) return nullptr;
    // Through a function type without arguments, which any function pointer may be cast to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace fonika::win32
