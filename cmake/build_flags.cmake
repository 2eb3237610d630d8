# The project's own compiler flags, carried by interface targets that every
# library and program of the project links, rather than set for the whole
# tree: what the project compiles of others' code gets none of them.
#
# skimwing_warnings: -Wall -Wextra -Wpedantic, and -Werror with
# SKIMWING_WERROR. In the sanitize build it brings the sanitizers too, so
# that the one line each target has gives it both.

add_library(skimwing_sanitizers INTERFACE)
if(SKIMWING_SANITIZE)
  target_compile_options(skimwing_sanitizers INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:-fsanitize=address,undefined;-fno-sanitize-recover=all;-fno-omit-frame-pointer>")
  target_link_options(skimwing_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

add_library(skimwing_warnings INTERFACE)
# C++ only: the Windows build's resource compiler takes none of them.
target_compile_options(skimwing_warnings INTERFACE
  "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic;$<$<BOOL:${SKIMWING_WERROR}>:-Werror>>")
target_link_libraries(skimwing_warnings INTERFACE skimwing_sanitizers)

# Every target of the project whose type matches TYPES (a regular
# expression), in OUTPUT; called once every folder is read.
function(skimwing_project_targets output types)
  set(found "")
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "${types}")
        list(APPEND found ${target})
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
  endwhile()
  set(${output} ${found} PARENT_SCOPE)
endfunction()

# Once every folder is read: a library or program that does not link
# skimwing_warnings stops the configuration, so none is built without the
# warnings (or, in the sanitize build, without the sanitizers).
function(skimwing_require_warnings)
  skimwing_project_targets(targets
    "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
  set(missing "")
  foreach(target IN LISTS targets)
    get_target_property(linked ${target} LINK_LIBRARIES)
    if(NOT "skimwing_warnings" IN_LIST linked)
      list(APPEND missing ${target})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "these targets do not link skimwing_warnings: ${missing}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL skimwing_require_warnings)
