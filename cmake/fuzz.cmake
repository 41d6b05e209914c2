# libFuzzer targets for the readers of outside data: the saved record, scene and template files,
# and --script files. Off by default; needs clang, and the whole tree built with the
# instrumentation as well (scripts/fuzz.sh sets it up in build/fuzz):
#   CC=clang CXX=clang++ cmake -B build/fuzz -DLAPIDARY_FUZZ=ON \
#     -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
# The corpora under fuzz/corpus/ and any crash kept under fuzz/crashes/ also run as ordinary
# tests in lapidary_tests (tests/fuzz/), so CI needs no clang.
option(LAPIDARY_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(LAPIDARY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LAPIDARY_FUZZ needs clang (CXX=clang++)")
  endif()
  # clang warns on other things than gcc, the compiler the warnings are kept clean for.
  set(LAPIDARY_WARNINGS -Wall -Wextra)
  foreach(target save_record scene_loader script_reader json_reader file_layer)
    add_executable(fuzz_${target} ${CMAKE_SOURCE_DIR}/fuzz/${target}_fuzzer.cpp)
    target_compile_options(fuzz_${target} PRIVATE ${LAPIDARY_WARNINGS}
      -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_compile_definitions(fuzz_${target} PRIVATE
      LAPIDARY_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
    target_link_libraries(fuzz_${target} PRIVATE
      "$<LINK_LIBRARY:WHOLE_ARCHIVE,lapidary_game>"
      "$<LINK_LIBRARY:WHOLE_ARCHIVE,lapidary_framework>"
      "$<LINK_LIBRARY:WHOLE_ARCHIVE,lapidary_engine>")
  endforeach()
endif()
