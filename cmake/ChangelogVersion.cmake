# The version is named in the top entry of debian/changelog: the program's --version, the
# manual page's footer and the packages all take it from there. Sets DAVURURI_VERSION
# ("1.0.0"), DAVURURI_RELEASE_DATE ("2026-12-01", the entry's date, for the manual) and
# DAVURURI_RELEASE_TIME ("2026-12-01 12:00:00", the entry's time as written, for the dates in
# the Windows ZIP).
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} heading LIMIT_COUNT 1)
if(NOT heading MATCHES "^davururi \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\)")
  message(FATAL_ERROR "debian/changelog: the top entry names no version x.y.z: ${heading}")
endif()
set(DAVURURI_VERSION ${CMAKE_MATCH_1})
# The entry's trailer: " -- Name <address>  Tue, 01 Dec 2026 12:00:00 +0000".
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES
   ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]:[0-9][0-9]:[0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: the top entry's trailer has no date: ${trailer}")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(time ${CMAKE_MATCH_4})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month EQUAL -1)
  message(FATAL_ERROR "debian/changelog: no such month in the top entry's date: ${trailer}")
endif()
math(EXPR month "${month} + 1")
foreach(part day month)
  string(LENGTH ${${part}} length)
  if(length EQUAL 1)
    set(${part} 0${${part}})
  endif()
endforeach()
set(DAVURURI_RELEASE_DATE ${year}-${month}-${day})
set(DAVURURI_RELEASE_TIME "${DAVURURI_RELEASE_DATE} ${time}")
