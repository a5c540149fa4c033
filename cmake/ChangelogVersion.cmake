# The version is named once, in the top entry of debian/changelog: the program's --version, the
# manual page's footer and the packages all take it from there. Sets DAVURURI_VERSION
# ("1.0.0"), DAVURURI_RELEASE_MONTH ("December 2026", the entry's month, for the manual) and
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
   ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]:[0-9][0-9]:[0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: the top entry's trailer has no date: ${trailer}")
endif()
set(months January February March April May June July August September October November December)
set(number 0)
foreach(month IN LISTS months)
  math(EXPR number "${number} + 1")
  string(SUBSTRING ${month} 0 3 abbreviation)
  if(abbreviation STREQUAL CMAKE_MATCH_2)
    set(DAVURURI_RELEASE_MONTH "${month} ${CMAKE_MATCH_3}")
    set(month_number ${number})
  endif()
endforeach()
if(NOT DEFINED month_number)
  message(FATAL_ERROR "debian/changelog: the top entry's trailer has no month: ${trailer}")
endif()
set(day ${CMAKE_MATCH_1})
foreach(field month_number day)
  string(LENGTH ${${field}} length)
  if(length EQUAL 1)
    set(${field} "0${${field}}")
  endif()
endforeach()
set(DAVURURI_RELEASE_TIME "${CMAKE_MATCH_3}-${month_number}-${day} ${CMAKE_MATCH_4}")
