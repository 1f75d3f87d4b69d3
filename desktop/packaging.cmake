# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder. dpkg-shlibdeps (from dpkg-dev)
# works out the libraries the program needs, so the dependencies follow the Qt it was built
# against.
set(CPACK_PACKAGE_NAME tagwright)
set(CPACK_PACKAGE_VENDOR "The Tagwright developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for writing the HTML source of web pages by hand")
# Debian shows the long description as it stands, so it is broken into lines here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tagwright keeps the page's source as plain text in one editing area. Buttons"
    "on the main window and on three floating palettes, menus and small dialogs put"
    "tags and whole elements around, in front of, or in place of the selection."
    "It never renders the page, and it never changes a byte of a file that the user"
    "did not change.")
set(CPACK_PACKAGE_CONTACT "The Tagwright developers <tagwright@example.org>")
set(CPACK_STRIP_FILES ON)
# A stripped program (the package, or `cmake --install --strip`) loses the .comment and .note
# sections too, as Debian's dh_strip has them removed: the compilers' names and versions are of
# no use in it.
set(installed_program
    "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tagwright>")
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            --remove-section=.note \"${installed_program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: Preview in Browser falls back on sensible-browser.
set(CPACK_DEBIAN_PACKAGE_DEPENDS sensible-utils)
# The controls' fonts are metric-compatible stand-ins from this package.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)

include(CPack)
