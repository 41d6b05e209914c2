# `cpack` (scripts/package.sh): a Debian package of the installed game. The runtime libraries
# come from dpkg-shlibdeps; what the game opens at run time (the GL driver SDL loads, the font)
# is named here. The package is judged by lintian (scripts/package.sh), so what Debian asks of
# a game is here too: the program in /usr/games, a copyright file, a changelog, a manual page,
# a hardened and cleanly stripped binary.
include("${CMAKE_CURRENT_LIST_DIR}/releases.cmake")

# Who answers for the package. The default is a placeholder (lintian accepts it); whoever
# publishes the package sets their own: -DLAPIDARY_MAINTAINER="Name <address>".
set(LAPIDARY_MAINTAINER "Lapidary developers <lapidary@example.org>"
  CACHE STRING "The Debian package's maintainer, as Name <address>")

# The AppStream metadata names the component id and the releases.
set(LAPIDARY_METAINFO "${CMAKE_SOURCE_DIR}/packaging/metainfo.xml")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${LAPIDARY_METAINFO}")
file(READ "${LAPIDARY_METAINFO}" metainfo_text)
string(REGEX MATCH "<id>([^<]+)</id>" _ "${metainfo_text}")
set(LAPIDARY_APP_ID "${CMAKE_MATCH_1}")
lapidary_read_releases("${LAPIDARY_METAINFO}" release_versions release_dates release_notes)
list(GET release_versions 0 newest_release)
list(GET release_dates 0 LAPIDARY_RELEASE_DATE)
if(NOT newest_release STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/metainfo.xml starts its <releases> with ${newest_release}, but "
    "the project is version ${PROJECT_VERSION}: add a <release> for it (newest first)")
endif()

# Full RELRO and immediate binding: the dynamic relocations are made read-only after start.
foreach(program IN ITEMS lapidary lapidary-window)
  target_link_options(${program} PRIVATE "LINKER:-z,relro" "LINKER:-z,now")
endforeach()

set(LAPIDARY_PACKAGE_DIR "${CMAKE_BINARY_DIR}/packaging")
set(LAPIDARY_PACKAGED_PROGRAM "${LAPIDARY_PACKAGE_DIR}/lapidary")
set(LAPIDARY_MANPAGE "${LAPIDARY_PACKAGE_DIR}/lapidary.6")
set(LAPIDARY_CHANGELOG "${LAPIDARY_PACKAGE_DIR}/changelog.gz")
# Stripped as Debian's own tools strip a program: the compiler's notes go too.
set(LAPIDARY_PACKAGED_WINDOW_PROGRAM "${LAPIDARY_PACKAGE_DIR}/lapidary-window")
add_custom_command(OUTPUT "${LAPIDARY_PACKAGED_PROGRAM}" "${LAPIDARY_PACKAGED_WINDOW_PROGRAM}"
  COMMAND "${CMAKE_STRIP}" --remove-section=.comment --remove-section=.note
          -o "${LAPIDARY_PACKAGED_PROGRAM}" "$<TARGET_FILE:lapidary>"
  COMMAND "${CMAKE_STRIP}" --remove-section=.comment --remove-section=.note
          -o "${LAPIDARY_PACKAGED_WINDOW_PROGRAM}" "$<TARGET_FILE:lapidary-window>"
  DEPENDS lapidary lapidary-window
  COMMENT "Stripping the programs for the package"
  VERBATIM)
# The manual page's options come from the program's own --help.
add_custom_command(OUTPUT "${LAPIDARY_MANPAGE}" "${LAPIDARY_MANPAGE}.gz"
  COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
          "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:lapidary>"
          "-DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/lapidary.6.in"
          "-DVERSION=${PROJECT_VERSION}" "-DDATE=${LAPIDARY_RELEASE_DATE}"
          "-DOUTPUT=${LAPIDARY_MANPAGE}" -P "${CMAKE_SOURCE_DIR}/cmake/write_manpage.cmake"
  COMMAND gzip -9nkf "${LAPIDARY_MANPAGE}"
  DEPENDS lapidary "${CMAKE_SOURCE_DIR}/packaging/lapidary.6.in"
          "${CMAKE_SOURCE_DIR}/cmake/write_manpage.cmake"
  COMMENT "Writing the manual page from lapidary --help"
  VERBATIM)
add_custom_command(OUTPUT "${LAPIDARY_CHANGELOG}"
  COMMAND "${CMAKE_COMMAND}" "-DMETAINFO=${LAPIDARY_METAINFO}"
          "-DMAINTAINER=${LAPIDARY_MAINTAINER}" "-DOUTPUT=${LAPIDARY_CHANGELOG}"
          -P "${CMAKE_SOURCE_DIR}/cmake/write_changelog.cmake"
  DEPENDS "${LAPIDARY_METAINFO}" "${CMAKE_SOURCE_DIR}/cmake/write_changelog.cmake"
          "${CMAKE_SOURCE_DIR}/cmake/releases.cmake"
  COMMENT "Writing the changelog from the releases"
  VERBATIM)
# lapidary-window is the same program with the window linked in (lapidary hands window runs to
# it), so its page is lapidary's.
set(LAPIDARY_WINDOW_MANPAGE "${LAPIDARY_PACKAGE_DIR}/lapidary-window.6")
file(WRITE "${LAPIDARY_WINDOW_MANPAGE}" ".so man6/lapidary.6\n")
add_custom_command(OUTPUT "${LAPIDARY_WINDOW_MANPAGE}.gz"
  COMMAND gzip -9nkf "${LAPIDARY_WINDOW_MANPAGE}"
  DEPENDS "${LAPIDARY_WINDOW_MANPAGE}"
  COMMENT "Pointing lapidary-window's manual page at lapidary's"
  VERBATIM)
add_custom_target(lapidary_package_files ALL
  DEPENDS "${LAPIDARY_PACKAGED_PROGRAM}" "${LAPIDARY_MANPAGE}.gz" "${LAPIDARY_WINDOW_MANPAGE}.gz"
          "${LAPIDARY_CHANGELOG}")
if(TARGET lapidary_tests)
  add_dependencies(lapidary_tests lapidary_package_files)
endif()

install(FILES "${LAPIDARY_METAINFO}" DESTINATION share/metainfo
  RENAME "${LAPIDARY_APP_ID}.metainfo.xml" COMPONENT game)
install(FILES "${LAPIDARY_MANPAGE}.gz" DESTINATION share/man/man6 COMPONENT game)
install(FILES "${LAPIDARY_WINDOW_MANPAGE}.gz" DESTINATION share/man/man6 COMPONENT game)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${LAPIDARY_CHANGELOG}"
  DESTINATION share/doc/lapidary COMPONENT game)
# Only the package puts the program among the games; a plain install keeps it in bin.
install(PROGRAMS "${LAPIDARY_PACKAGED_PROGRAM}" "${LAPIDARY_PACKAGED_WINDOW_PROGRAM}"
  DESTINATION games COMPONENT debian
  EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lapidary)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D idle-arcade game: run a jewelry workshop and shop")
# Read here rather than by CPack, which would escape its apostrophes as XML.
file(READ "${CMAKE_SOURCE_DIR}/packaging/description.txt" CPACK_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/packaging/description.txt")
set(CPACK_PACKAGE_CONTACT "${LAPIDARY_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES OFF)  # the program is stripped above, the rest is not code
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
# One package of the game without the bundled font.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL game debian)
include(CPack)
