# `lapidary --version`: the project's version from project(), and the git commit when the
# source is a checkout. The header is regenerated on every build; see write_version.cmake.
set(LAPIDARY_VERSION_HEADER "${CMAKE_BINARY_DIR}/generated/lapidary_version.h")
add_custom_target(lapidary_version
  COMMAND "${CMAKE_COMMAND}" -DVERSION=${PROJECT_VERSION} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DOUTPUT=${LAPIDARY_VERSION_HEADER} -P "${CMAKE_SOURCE_DIR}/cmake/write_version.cmake"
  BYPRODUCTS "${LAPIDARY_VERSION_HEADER}"
  COMMENT "" VERBATIM)
foreach(program IN ITEMS lapidary lapidary-window)
  get_target_property(lapidary_sources ${program} SOURCES)
  if(NOT "${lapidary_sources}" MATCHES "app/version.cpp")  # the program may glob app/ already
    target_sources(${program} PRIVATE "${CMAKE_SOURCE_DIR}/app/version.cpp")
  endif()
  target_include_directories(${program} PRIVATE "${CMAKE_BINARY_DIR}/generated")
  add_dependencies(${program} lapidary_version)
endforeach()
