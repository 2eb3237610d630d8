# Writes a file from a template as configure_file(... @ONLY) does, but as a
# build step, so that configuring writes nothing the build can make:
#   skimwing_configure_at_build(TEMPLATE OUTPUT VARIABLE...)
# fills in each VARIABLE with the value it has where this is called. The
# step runs again when the template or one of the values changes (the
# values are on its command line). A target must ask for OUTPUT.
#
# Run with -P, as that step: TEMPLATE, OUTPUT and the variables are given.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
  # configure_file leaves a file whose text is the same as it was; the
  # build's tools must see it made now.
  file(TOUCH ${OUTPUT})
  return()
endif()
include_guard(GLOBAL)

function(skimwing_configure_at_build template output)
  set(values)
  foreach(variable IN LISTS ARGN)
    list(APPEND values "-D${variable}=${${variable}}")
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DOUTPUT=${output} ${values}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${template} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    VERBATIM)
endfunction()
