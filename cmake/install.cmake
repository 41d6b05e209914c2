# `cmake --install`: the game runs from <prefix>/bin/lapidary with its assets in
# <prefix>/share/lapidary (the program looks there, relative to itself), plus a desktop entry,
# the icon at the sizes the desktop looks for and as a drawing for any size, the AppStream
# metadata, the manual page and the licences. The PNG icons are rendered by the game from its
# own meshes at build time. The Debian package puts the program in <prefix>/games instead
# (package.cmake), from where the same assets are found.

# In the build folder the assets sit beside the program too, as a link to the source tree's,
# so edits to the scene files show without a rebuild.
add_custom_command(TARGET lapidary POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E create_symlink "${CMAKE_SOURCE_DIR}/assets"
          "$<TARGET_FILE_DIR:lapidary>/assets"
  VERBATIM)

set(LAPIDARY_ICON_DIR "${CMAKE_BINARY_DIR}/icons")
set(LAPIDARY_ICON_SIZES 16 24 32 48 64 128 256)  # as DesktopIcon::kSizes
set(lapidary_icons "")
foreach(size IN LISTS LAPIDARY_ICON_SIZES)
  list(APPEND lapidary_icons "${LAPIDARY_ICON_DIR}/${size}x${size}/apps/lapidary.png")
endforeach()
# The offscreen driver renders without a display (it is what CI has). What the GL driver leaves
# at exit is no concern of a one-shot render, so a sanitizer build does not count it as a leak.
add_custom_command(OUTPUT ${lapidary_icons}
  COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0
          "$<TARGET_FILE:lapidary>" --write-icons "${LAPIDARY_ICON_DIR}"
  DEPENDS lapidary lapidary-window
  COMMENT "Rendering the desktop icon"
  VERBATIM)
add_custom_target(lapidary_icons ALL DEPENDS ${lapidary_icons})
# The install and package tests install the icons: they must be there when the tests run.
if(TARGET lapidary_tests)
  add_dependencies(lapidary_tests lapidary_icons)
  target_compile_definitions(lapidary_tests PRIVATE
    LAPIDARY_BUILD_DIR="${CMAKE_BINARY_DIR}"
    LAPIDARY_CMAKE="${CMAKE_COMMAND}"
    LAPIDARY_CPACK="${CMAKE_CPACK_COMMAND}")
endif()

install(TARGETS lapidary lapidary-window RUNTIME DESTINATION bin COMPONENT program)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION share/lapidary COMPONENT game
  PATTERN framework_test EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/lapidary.desktop"
  DESTINATION share/applications COMPONENT game)
foreach(size IN LISTS LAPIDARY_ICON_SIZES)
  install(FILES "${LAPIDARY_ICON_DIR}/${size}x${size}/apps/lapidary.png"
    DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/packaging/lapidary.svg"
  DESTINATION share/icons/hicolor/scalable/apps COMPONENT game)

# The font goes with a plain install; the Debian package leaves it out and depends on
# fonts-dejavu-core instead (see package.cmake), where the game finds the same file.
set(LAPIDARY_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  CACHE FILEPATH "The UI font (DejaVu Sans)")
install(FILES "${LAPIDARY_FONT_FILE}" DESTINATION share/lapidary/fonts COMPONENT font)
if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
  install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION share/lapidary/fonts
    RENAME DejaVuSans-LICENSE COMPONENT font)
endif()
