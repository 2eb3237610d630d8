# Fails when any of FILES (a ;-list) includes an SDL header. Run as a build
# step of the rules library, so that the rules stay free of the platform even
# though <SDL2/SDL.h> would be found in /usr/include without any include path.
foreach(file IN LISTS FILES)
  file(STRINGS ${file} sdl_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|SDL2/)")
  if(sdl_includes)
    message(FATAL_ERROR "${file} includes SDL, but the rules must not depend on the platform")
  endif()
endforeach()
file(TOUCH ${STAMP})
