# Finds SDL 1.2 and names it gears_sdl_dependency, when it is there: pkg-config's
# `sdl` first, else CMake's own module (which brings SDLmain along, harmless where
# SDL does not rename main). Included by examples/ and by tests/, whichever first.
if(TARGET gears_sdl_dependency)
  return()
endif()

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(SDL12 QUIET IMPORTED_TARGET GLOBAL sdl)
endif()
if(SDL12_FOUND)
  add_library(gears_sdl_dependency INTERFACE)
  target_link_libraries(gears_sdl_dependency INTERFACE PkgConfig::SDL12)
else()
  find_package(SDL QUIET)
  if(SDL_FOUND)
    set_target_properties(SDL::SDL PROPERTIES IMPORTED_GLOBAL TRUE)
    add_library(gears_sdl_dependency INTERFACE)
    target_link_libraries(gears_sdl_dependency INTERFACE SDL::SDL)
  endif()
endif()
