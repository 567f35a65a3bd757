# The Debian package that `make package` builds with CPack: build/lantorix_VERSION_ARCH.deb, with
# what `cmake --install` puts under /usr. Its dependencies come from the shared libraries the
# program and its accessibility module link (dpkg-shlibdeps), the font it draws with, and the ATK
# bridge it loads when the desktop has an accessibility bus.
# Neither CPack nor an install builds anything itself (the Makefile's install and package build the
# viewer first): the whole build would be every test too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lantorix)
set(CPACK_PACKAGE_VENDOR "The Lantorix developers")
set(CPACK_PACKAGE_CONTACT "Lantorix maintainers <maintainers@lantorix.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for OS/2 1.x bitmaps")
set(CPACK_PACKAGE_DESCRIPTION
    "Lantorix shows the bitmaps of OS/2 1.x, in both of their file layouts (the
standard one and the short-header one), stretched over its one resizable
window, each axis on its own.

Its own Open-file dialog shows the file system the way an OS/2 1.x program
sees its disks: as drives with letters, each with its own current directory,
and names of the 8.3 form. It follows the desktop's scale on high-DPI screens.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libatk-bridge2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
