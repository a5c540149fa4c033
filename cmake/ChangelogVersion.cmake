# The version is named once, in the top entry of debian/changelog: the program's --version, the
# manual page's footer and the packages all take it from there. Sets DAVURURI_VERSION
# ("1.0.0") and DAVURURI_RELEASE_MONTH ("December 2026", the entry's month, for the manual).
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} heading LIMIT_COUNT 1)
if(NOT heading MATCHES "^davururi \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\)")
  message(FATAL_ERROR "debian/changelog: the top entry names no version x.y.z: ${heading}")
endif()
set(DAVURURI_VERSION ${CMAKE_MATCH_1})
# The entry's trailer: " -- Name <address>  Tue, 01 Dec 2026 12:00:00 +0000".
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES ", [0-9]+ ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: the top entry's trailer has no date: ${trailer}")
endif()
set(months January February March April May June July August September October November December)
foreach(month IN LISTS months)
  string(SUBSTRING ${month} 0 3 abbreviation)
  if(abbreviation STREQUAL CMAKE_MATCH_1)
    set(DAVURURI_RELEASE_MONTH "${month} ${CMAKE_MATCH_2}")
  endif()
endforeach()
