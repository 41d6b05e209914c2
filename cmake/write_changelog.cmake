# cmake -DMETAINFO=... -DMAINTAINER=... -DOUTPUT=.../changelog.gz -P write_changelog.cmake
# The package's changelog in Debian's format, one entry per release of the AppStream metadata,
# compressed as Debian wants it (gzip -9n: no name or time stamp inside, so the same releases
# give the same bytes).
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/releases.cmake")
lapidary_read_releases("${METAINFO}" versions dates notes)
list(LENGTH versions count)
if(count EQUAL 0)
  message(FATAL_ERROR "${METAINFO} lists no <release>")
endif()
math(EXPR last "${count} - 1")
set(text "")
foreach(i RANGE ${last})
  list(GET versions ${i} version)
  list(GET dates ${i} date)
  list(GET notes ${i} note)
  # Debian wants the RFC 5322 form with an English weekday; the release is dated at noon UTC.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C TZ=UTC date -R -d "${date} 12:00"
    OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the release date '${date}' of ${version} is not a date")
  endif()
  # Debian's changelog lines stay within 80 columns: the note is wrapped at word breaks.
  string(REGEX MATCHALL "[^ ]+" words "${note}")
  set(text_lines "")
  set(line "  *")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" width)
    if(width GREATER 78)
      string(APPEND text_lines "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  string(APPEND text_lines "${line}\n")
  string(APPEND text "lapidary (${version}) unstable; urgency=medium\n\n${text_lines}\n"
                     " -- ${MAINTAINER}  ${stamp}\n")
  if(NOT i EQUAL last)
    string(APPEND text "\n")
  endif()
endforeach()
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(WRITE "${dir}/changelog" "${text}")
execute_process(COMMAND gzip -9n -c "${dir}/changelog" OUTPUT_FILE "${OUTPUT}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${dir}/changelog")
endif()
