cmake_minimum_required(VERSION 3.25)
# Checks (or, with -DUPDATE=ON, rewrites) the byte map in the maintainer's
# guide: the lines between its two markers are what `k900 --byte-map` prints.
#   cmake -DTOOL=path/to/k900 -DDOC=doc/DEVELOPING.md [-DUPDATE=ON] -P ByteMapDoc.cmake

execute_process(COMMAND ${TOOL} --byte-map OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --byte-map failed: ${status}")
endif()

set(begin "<!-- byte map: made by `k900 --byte-map`; do not edit below -->\n")
set(end "<!-- end of byte map -->")
file(READ ${DOC} doc)
string(FIND "${doc}" "${begin}" from)
string(FIND "${doc}" "${end}" to)
if(from LESS 0 OR to LESS from)
  message(FATAL_ERROR "${DOC} has no byte map markers")
endif()
string(LENGTH "${begin}" begin_length)
math(EXPR start "${from} + ${begin_length}")
math(EXPR length "${to} - ${start}")
string(SUBSTRING "${doc}" ${start} ${length} current)
if(current STREQUAL table)
  return()
endif()
if(UPDATE)
  string(SUBSTRING "${doc}" 0 ${start} head)
  string(SUBSTRING "${doc}" ${to} -1 tail)
  file(WRITE ${DOC} "${head}${table}${tail}")
  message(STATUS "Rewrote the byte map in ${DOC}")
else()
  message(FATAL_ERROR "The byte map in ${DOC} is out of date: run "
                      "`cmake --build BUILD --target update_byte_map` and commit the guide.")
endif()
