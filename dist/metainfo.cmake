# The AppStream metainfo file, written by the install rules and, with a
# screenshot address, by the install tests.
include_guard(DIRECTORY)

# The game has no web domain, so the id is under the reserved name "invalid".
set(SKIMWING_METAINFO_ID invalid.skimwing.skimwing)

# Writes the metainfo file to OUTPUT. AppStream takes a screenshot only as a
# web address, so the screenshot is listed when SCREENSHOT_URL is not empty.
function(skimwing_write_metainfo output screenshot_url)
  set(METAINFO_ID ${SKIMWING_METAINFO_ID})
  set(METAINFO_SCREENSHOTS "")
  if(screenshot_url)
    string(CONCAT METAINFO_SCREENSHOTS
      "  <screenshots>\n"
      "    <screenshot type=\"default\">\n"
      "      <caption>The bird in play between columns of crates, kegs and cans</caption>\n"
      "      <image>${screenshot_url}</image>\n"
      "    </screenshot>\n"
      "  </screenshots>\n")
  endif()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/skimwing.metainfo.xml.in ${output} @ONLY)
endfunction()
