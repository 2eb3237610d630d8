# The release being built, read from the top entry of debian/changelog, so the
# version, the date and the maintainer are written down in one place: the
# package's changelog, the metainfo's <releases> and the manual page's date
# all come from it. The date is that of the commit that made the release.
#
# Sets SKIMWING_RELEASE_VERSION, SKIMWING_RELEASE_DATE (YYYY-MM-DD) and
# SKIMWING_MAINTAINER ("Name <address>"). Included by the top-level list, so
# every folder sees them.
#
# The maintainer's address is under the reserved top-level name "invalid"
# (RFC 2606): the project owns no domain and reads no mailbox, and an address
# made up under a real name could reach a stranger. Bugs go to the project's
# issue tracker.

set(changelog ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} first_line LIMIT_COUNT 1)
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT first_line MATCHES "^skimwing \\(([^)]+)\\) "
   OR NOT trailer MATCHES "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${changelog}: the top entry is not in Debian's changelog format")
endif()
string(REGEX MATCH "^skimwing \\(([^)]+)\\)" _ "${first_line}")
set(SKIMWING_RELEASE_VERSION ${CMAKE_MATCH_1})
string(REGEX MATCH "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9]+)" _ "${trailer}")
set(SKIMWING_MAINTAINER ${CMAKE_MATCH_1})
set(day ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_4})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_3}" month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
if(month LESS 10)
  set(month 0${month})
endif()
set(SKIMWING_RELEASE_DATE ${year}-${month}-${day})

if(NOT SKIMWING_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${changelog} describes ${SKIMWING_RELEASE_VERSION}, but the project is "
                      "${PROJECT_VERSION}: add the new release's entry at the top")
endif()
