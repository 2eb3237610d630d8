# The AppStream metainfo file, written by a build step of the install rules
# and, with a screenshot address, of the install tests.
#
# Run with -P, as that step: OUTPUT, SCREENSHOT_URL, SKIMWING_RELEASE_VERSION
# and SKIMWING_RELEASE_DATE are given.

# The game has no web domain, so the id is under the reserved name "invalid".
set(SKIMWING_METAINFO_ID invalid.skimwing.skimwing)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # AppStream takes a screenshot only as a web address, so the screenshot is
  # listed when SCREENSHOT_URL is not empty.
  set(METAINFO_ID ${SKIMWING_METAINFO_ID})
  set(METAINFO_SCREENSHOTS "")
  if(SCREENSHOT_URL)
    string(CONCAT METAINFO_SCREENSHOTS
      "  <screenshots>\n"
      "    <screenshot type=\"default\">\n"
      "      <caption>The bird in play between columns of crates, kegs and cans</caption>\n"
      "      <image>${SCREENSHOT_URL}</image>\n"
      "    </screenshot>\n"
      "  </screenshots>\n")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/skimwing.metainfo.xml.in ${OUTPUT} @ONLY)
  file(TOUCH ${OUTPUT})
  return()
endif()
include_guard(DIRECTORY)

# Adds the build step that writes the metainfo file to OUTPUT, listing the
# screenshot at SCREENSHOT_URL when that is not empty. A target must ask for
# OUTPUT.
function(skimwing_write_metainfo output screenshot_url)
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DSCREENSHOT_URL=${screenshot_url}
            -DSKIMWING_RELEASE_VERSION=${SKIMWING_RELEASE_VERSION}
            -DSKIMWING_RELEASE_DATE=${SKIMWING_RELEASE_DATE}
            -P ${here}/metainfo.cmake
    DEPENDS ${here}/metainfo.cmake ${here}/skimwing.metainfo.xml.in
    VERBATIM)
endfunction()
