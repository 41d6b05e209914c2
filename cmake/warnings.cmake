# Warnings are errors in CI (CI is set in its environment) and in the developer presets, never
# in the build a player makes from the README: a newer compiler's new warning must not stop
# someone from playing.
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  set(lapidary_werror_default ON)
else()
  set(lapidary_werror_default OFF)
endif()
option(LAPIDARY_WERROR "Treat compiler warnings as errors" ${lapidary_werror_default})

set(LAPIDARY_WARNINGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # -Wrestrict misfires on std::string concatenation in GCC 12 at -O2 and above.
  list(APPEND LAPIDARY_WARNINGS -Wno-restrict)
  # In a unity batch every source is an included file to GCC, so a source's own class holding
  # one of its file-local types reads as a header's ODR hazard; in a single source it is not.
  if(CMAKE_UNITY_BUILD)
    list(APPEND LAPIDARY_WARNINGS -Wno-subobject-linkage)
  endif()
endif()
if(LAPIDARY_WERROR)
  list(APPEND LAPIDARY_WARNINGS -Werror)
endif()
