# Fails unless every object in FILES (a ;-list of static libraries and
# programs) was compiled with AddressSanitizer and UndefinedBehaviorSanitizer,
# so that a target whose flags miss the sanitizers cannot pass unchecked.
# Run as a test of the sanitize build, with NM and AR set to the toolchain's.
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${NM} -A ${file} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE ": +U " ": U " symbols "${symbols}")
  set(objects "${file}")
  if(file MATCHES "\\.a$")
    execute_process(COMMAND ${AR} t ${file} OUTPUT_VARIABLE members
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" members "${members}")
    list(TRANSFORM members PREPEND "${file}:" OUTPUT_VARIABLE objects)
  endif()
  foreach(object IN LISTS objects)
    foreach(mark IN ITEMS __asan_init __ubsan_handle_)
      string(FIND "${symbols}" "${object}: U ${mark}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${object} was built without the sanitizers (no ${mark})")
      endif()
    endforeach()
  endforeach()
endforeach()
