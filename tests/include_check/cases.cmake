# The faults the include check must refuse. Each case adds one line to one file of the clean tree
# beside this file (which the check passes) and names what the check must then say.
#   include_check_case(<name> <file under clean/> <the line added> <a regular expression>)
# Whoever includes this file defines include_check_case() first: tests/CMakeLists.txt makes one
# test of each case, run_case.cmake runs the one it is given.

# A platform header in the core, however it is spelled.
include_check_case(windows_header_capitalised chart/card.cpp [==[#include <Windows.h>]==]
  [==[chart/card\.cpp: the core includes <Windows\.h>, which is no header of the C\+\+ standard library]==])
include_check_case(qt_header_in_its_folder ui/menu.h [==[  #  include <QtCore/QString>]==]
  [==[ui/menu\.h: the core includes <QtCore/QString>]==])
include_check_case(posix_header settings/gbk.cpp [==[#include <unistd.h>]==]
  [==[settings/gbk\.cpp: the core includes <unistd\.h>]==])
include_check_case(c_header_by_its_c_name app/lifecycle.cpp [==[#include <stdint.h>]==]
  [==[app/lifecycle\.cpp: the core includes <stdint\.h>]==])
include_check_case(digraph_include platform/ports.h [==[%:include <windows.h>]==]
  [==[platform/ports\.h: the core includes <windows\.h>]==])
include_check_case(include_next chart/card.h [==[#include_next <string>]==]
  [==[chart/card\.h: the core takes in a file with #include_next: #include_next <string>]==])
include_check_case(file_of_another_extension chart/card_table.ipp [==[#include <windows.h>]==]
  [==[chart/card_table\.ipp: the core includes <windows\.h>]==])
# A quoted name that is no file of the program is found on the include path, as a system header.
include_check_case(system_header_in_quotes chart/card.h [==[#include "windows.h"]==]
  [==[chart/card\.h: includes "windows\.h", which names no file of the program]==])
include_check_case(computed_include app/lifecycle.cpp [==[#include FONIKA_PLATFORM_HEADER]==]
  [==[app/lifecycle\.cpp: an include the check cannot read: #include FONIKA_PLATFORM_HEADER]==])
include_check_case(through_dot_dot chart/card.cpp [==[#include "../platform/qt/main_window.h"]==]
  [==[chart/card\.cpp: includes "\.\./platform/qt/main_window\.h" through \. or \.\.]==])
# The levels.
include_check_case(upward chart/card.cpp [==[#include "app/lifecycle.h"]==]
  [==[chart/card\.cpp \(chart, level [0-9]+\) includes app/lifecycle\.h \(app, level [0-9]+\)]==])
include_check_case(sideways chart/card.cpp [==[#include "settings/gbk.h"]==]
  [==[chart/card\.cpp \(chart, level [0-9]+\) includes settings/gbk\.h \(settings, level [0-9]+\)]==])
include_check_case(one_adapter_includes_the_other platform/qt/main.cpp [==[#include "platform/win32/main_window.h"]==]
  [==[platform/qt/main\.cpp \(platform/qt, level [0-9]+\) includes platform/win32/main_window\.h]==])
include_check_case(program_header_in_angle_brackets platform/qt/main.cpp [==[#include <platform/win32/main_window.h>]==]
  [==[platform/qt/main\.cpp: includes <platform/win32/main_window\.h>, a header of the program: name it in quotes]==])
