# The libraries of the browser build, from the sysroot that scripts/web.sh builds out of Debian's
# source packages, under the names the desktop build finds them by. Linked by path: the static
# builds install no usable pkg-config files, and emcc turns some -l names into its own ports.
set(BANTOVELLE_WEB_SYSROOT "${CMAKE_SOURCE_DIR}/build-web/deps/sysroot" CACHE PATH
    "Where scripts/web.sh built the libraries for the browser")
set(_sysroot "${BANTOVELLE_WEB_SYSROOT}")
foreach(lib SDL2_ttf freetype SDL2_mixer SDL2 box2d stb gtest gmock gtest_main)
  if(NOT EXISTS "${_sysroot}/lib/lib${lib}.a")
    message(FATAL_ERROR "${_sysroot}/lib/lib${lib}.a is missing: build the libraries with scripts/web.sh")
  endif()
endforeach()

function(_web_library name)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l ${A_LIBS})
    list(APPEND libs "${_sysroot}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${libs};${A_LINK}"
    INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}")
endfunction()

# SDL's headers first: emcc puts its own SDL 1 headers on the system include path.
_web_library(PkgConfig::SDL2 LIBS SDL2_ttf freetype SDL2_mixer SDL2
  INCLUDES "${_sysroot}/include/SDL2;${_sysroot}/include")
_web_library(PkgConfig::BOX2D LIBS box2d INCLUDES "${_sysroot}/include")
_web_library(PkgConfig::FONTCONFIG)
_web_library(PkgConfig::STB LIBS stb INCLUDES "${_sysroot}/include")
_web_library(CLI11::CLI11 INCLUDES "${_sysroot}/include")
_web_library(GTest::gtest LIBS gtest INCLUDES "${_sysroot}/include")
_web_library(GTest::gmock LIBS gmock INCLUDES "${_sysroot}/include")
_web_library(GTest::gtest_main LIBS gtest_main gtest INCLUDES "${_sysroot}/include")
if(NOT TARGET nlohmann_json::nlohmann_json)
  _web_library(nlohmann_json::nlohmann_json INCLUDES "${_sysroot}/include")
endif()

# This libc++ keeps coroutines under <experimental/coroutine>; a header of ours makes them
# <coroutine>. C++ exceptions are on: the game catches the JSON library's.
add_compile_options(-fexceptions -I${CMAKE_SOURCE_DIR}/platform/web/compat)
add_link_options(-fexceptions)
