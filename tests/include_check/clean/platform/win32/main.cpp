#include <windows.h>

#include "app/lifecycle.h"
#include "platform/win32/main_window.h"
