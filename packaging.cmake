# The Debian package: `cpack -G DEB` in the build directory. The package is native: its
# changelog is this project's own, in Debian's format.
set(DAVURURI_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(DAVURURI_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/davururi)

# The machine-readable copyright file, made from LICENSE so that the licence is written once.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyrightLine "${licence}")
set(DAVURURI_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright[^\n]*\n\n" "" grant "${licence}")
string(STRIP "${grant}" grant)
string(REPLACE "\n\n" "\n.\n" grant "${grant}")
string(REPLACE "\n" "\n " DAVURURI_LICENCE_TEXT " ${grant}")
configure_file(${DAVURURI_PACKAGING}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${DAVURURI_DOCDIR})

# Compressed without a name or a time stamp, so that every build gives the same bytes.
add_custom_command(OUTPUT changelog.gz
                   COMMAND sh -c "gzip -9n -c \"$0\" > changelog.gz" ${DAVURURI_PACKAGING}/changelog
                   DEPENDS ${DAVURURI_PACKAGING}/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${DAVURURI_DOCDIR})

# Only the package carries the lintian overrides; `cmake --install` leaves them out.
install(FILES ${DAVURURI_PACKAGING}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME davururi
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME davururi)
set(CPACK_PACKAGE_VENDOR "The Davururi authors")
# No mailbox exists: an address on a reserved domain, which reaches no one.
set(CPACK_PACKAGE_CONTACT "Davururi developers <dev@davururi.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fuel-economy calculator for text terminals")
# The lines are broken here: CPack keeps them as they are, and Debian wants them under 80.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Davururi asks for the litres of fuel used, the kilometers travelled and the
amount paid, shows what was typed for confirmation, and then shows kilometers
per litre, litres per 100 km, miles per imperial gallon and the cost of fuel
per kilometer and per mile, as often as wanted.

It draws its own 25x80 screen and edits replies in its own line editor.
Replies can also come from a file or a pipe, and the text of the screens can
be captured from standard output.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The default install and the overrides: a whole install leaves out what is EXCLUDE_FROM_ALL.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};davururi;Unspecified;/"
    "${PROJECT_BINARY_DIR};davururi;debian;/")
# Directories and files with the modes Debian expects, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
