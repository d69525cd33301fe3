# The Linux program as a Debian package, made by CPack's DEB generator:
#   cmake --build build/linux --target package      gives build/linux/fonika_<version>_<arch>.deb
# The package installs the program's own install rules under /usr, plus what Debian asks of every
# package: the manual page, the copyright file and the changelog, compressed as dpkg expects
# (gzip -9n: no name, no time stamp, so that the package is the same on every build).
set(fonika_packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
set(fonika_doc ${CMAKE_INSTALL_DATADIR}/doc/fonika)

find_program(fonika_gzip gzip REQUIRED)
set(fonika_gzipped "")
foreach(file IN ITEMS changelog fonika.1)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/debian/${file}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/debian
    COMMAND ${fonika_gzip} -9n -c ${fonika_packaging}/${file} > ${out}
    DEPENDS ${fonika_packaging}/${file}
    VERBATIM)
  list(APPEND fonika_gzipped ${out})
endforeach()
add_custom_target(fonika_debian_docs ALL DEPENDS ${fonika_gzipped})

install(FILES ${fonika_packaging}/copyright DESTINATION ${fonika_doc})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz DESTINATION ${fonika_doc}
        RENAME changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/fonika.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fonika)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)  # keep in step with the top entry of packaging/linux/changelog
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Menus and tips are Chinese text: without a CJK font they would be empty boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-zenhei | fonts-wqy-microhei")
# Qt's Wayland platform: the program runs on a Wayland desktop that offers no X display. xdg-open:
# the about window's links open the browser and the mail program through it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# PLACEHOLDER contact details, as in the about window: to be replaced before publishing.
set(CPACK_PACKAGE_CONTACT "PLACEHOLDER - the Fonika developers <qira@example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://fonika.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn the 48 English phonetic symbols")
# The long description; CPack puts the summary above it and indents every line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Fonika shows the 48 phonetic symbols of British English as they are taught
in Chinese schools. Moving the pointer onto a symbol, or clicking it, plays
its sound and shows a card that explains, in Chinese, how the sound is made;
clicking a group label reads the whole group aloud, one symbol per second.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
