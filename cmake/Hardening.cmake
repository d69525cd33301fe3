# The hardening flags Debian builds its packages with (what `DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags` gives on Debian 12, less its -g -O2, which the build type decides): glibc's
# checked string and memory functions (fortify), stack protector, format-string checks, a
# position-independent executable, and a read-only relocation table bound at load (relro, now).
# On for the Linux program, whose package lintian checks for them; every target of such a build
# gets them, the core as much as the adapters.
include(CheckPIESupported)

function(fonika_harden)
  if(MSVC)
    return()
  endif()
  check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "the compiler cannot link a position-independent executable: ${pie_output}")
  endif()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)
  # Fortify checks only where the compiler optimises; a debug build goes without.
  add_compile_options(-Wdate-time "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>"
                      -fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endfunction()
