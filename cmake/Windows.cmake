# The Windows build: k900.exe on the plain C++ core (image, link, store,
# fleet, cli), and its tests, run under Wine by tests/windows/run-wine-tests.sh.

# The JSON library is header-only: Debian's copy for Linux serves, but only
# its own folder, never the rest of /usr/include, goes on the include path.
find_path(K900_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(k900_json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${k900_json_include})
file(CREATE_LINK ${K900_JSON_HEADER}/nlohmann ${k900_json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${k900_json_include})

find_package(Threads REQUIRED)
# GCC 12 warns of overlapping copies inside libstdc++'s own string code at
# high optimisation (a known false alarm of that compiler).
add_compile_options(-Wno-restrict)
# Windows 10's API (console, known folders); Unicode file names throughout.
# localtime_r, as POSIX has it, from MinGW's time.h.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE _POSIX_THREAD_SAFE_FUNCTIONS=200112L)

add_subdirectory(image)
add_subdirectory(link)
add_subdirectory(store)
add_subdirectory(fleet)
add_subdirectory(cli)
