# Build rules shared by every target of the project.

# Which file of each platform seam is built (SerialLinkPosix.cpp, ...Win32.cpp).
if(WIN32)
  set(K900_PLATFORM Win32)
else()
  set(K900_PLATFORM Posix)
endif()

if(K900_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=address,undefined)
elseif(K900_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=thread)
elseif(K900_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

# Our own code builds without warnings.
function(k900_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(K900_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 at -O3 warns of overlapping copies inside std::string's own
    # inlined code (GCC bug 105651), not in ours: kept a warning, not an error.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A plain C++ library (no Qt).
function(k900_core_library target)
  add_library(${target} STATIC ${ARGN})
  k900_strict(${target})
endfunction()

# A Qt library: moc runs, and the big Qt headers are compiled once.
function(k900_qt_library target)
  add_library(${target} STATIC ${ARGN})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  k900_strict(${target})
  target_link_libraries(${target} PUBLIC Qt6::Widgets)
  target_precompile_headers(${target} PRIVATE <QtWidgets>)
endfunction()

# One test program: QtTest, offscreen platform, its own settings and runtime
# folders so that tests never touch the user's profile. NO_FIXTURES: a test of
# the plain core that needs none of the widgets' fixtures. THREADS: a test of
# the threads, labelled "threads" and built by the thread_tests target.
function(k900_add_test name)
  cmake_parse_arguments(T "NO_FIXTURES;THREADS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  k900_strict(${name})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  if(NOT T_NO_FIXTURES)
    target_link_libraries(${name} PRIVATE k900_test_fixtures)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # Generous: a sanitizer build on a busy two-core machine runs the longest
  # tests several times slower than on a quiet one.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  # QProcess forks a threaded test to start k900, and the child only execs:
  # ThreadSanitizer need not give up on it.
  set(tsan "second_deadlock_stack=1:die_after_fork=0:suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-runtime/${name};HOME=${CMAKE_BINARY_DIR}/test-runtime/${name};K900_SOURCE_DIR=${PROJECT_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TSAN_OPTIONS=${tsan}")
  if(T_THREADS)
    set_tests_properties(${name} PROPERTIES LABELS threads)
    set_property(GLOBAL APPEND PROPERTY K900_THREAD_TESTS ${name})
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-runtime/${name})
  file(CHMOD ${CMAKE_BINARY_DIR}/test-runtime/${name} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
