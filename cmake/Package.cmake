# The Debian package "k900": `cpack -G DEB` in a build folder configured with
# CMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does it all). Its
# dependencies are Debian's own Qt 6 packages, found by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME k900)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The K900 Programmer developers")
set(CPACK_PACKAGE_CONTACT "The K900 Programmer developers <k900-programmer@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer for KORVA K900 Series hand-held radios")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Prepares the configuration of a KORVA K900 Series radio (QV30DA, QV30DB,
QV30NA, QU30DA, QU30DB, QU30NA), writes it to the radio and reads it back
over a USB serial programming cable, keeps it in data files (.qvd), prints
it and aligns the radio.
.
The package holds the programmer (k900-programmer), the command-line tool
k900 with a virtual radio, the user manual, manual pages, shell completions
and a udev rule that gives the logged-in user access to the common USB
programming cables (FTDI, Prolific, CP210x, CH34x).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windowing plugins are no library the programs link to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Help opens the manual in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# After installing: udev applies the cables' rule to a cable plugged in already.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")
include(CPack)
