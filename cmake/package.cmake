# `cpack` (scripts/package.sh): a Debian package of the installed game. The runtime libraries
# come from dpkg-shlibdeps; what the game opens at run time (the GL driver SDL loads, the font)
# is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lapidary)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D idle-arcade game: run a jewelry workshop and shop")
set(CPACK_PACKAGE_DESCRIPTION
  "Steer a jeweller around a workshop: gather stones and metals, work them on conveyors and\
 tables into rings and earrings, sell them to the customers at the cash desks, and spend the\
 money on new stations, assistants and upgrades.")
set(CPACK_PACKAGE_CONTACT "Lapidary developers <lapidary@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
# One package of the game without the bundled font.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL game)
include(CPack)
