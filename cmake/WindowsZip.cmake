# The Windows console edition's ZIP: `cpack` in build-windows gives
# davururi-<version>-windows-x64.zip, a folder of that name holding davururi.exe, the README and
# the licence as text files with CR LF line ends, which every Windows editor shows.
foreach(text README.md LICENSE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${text})
  file(READ ${PROJECT_SOURCE_DIR}/${text} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  get_filename_component(name ${text} NAME_WE)
  file(WRITE ${PROJECT_BINARY_DIR}/zip/${name}.txt "${content}")
  install(FILES ${PROJECT_BINARY_DIR}/zip/${name}.txt DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME davururi)
set(CPACK_PACKAGE_VENDOR "The Davururi authors")
set(CPACK_PACKAGE_FILE_NAME "davururi-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Only what install() names above and in app/: GoogleTest's own rules are off (INSTALL_GTEST).
set(CPACK_STRIP_FILES ON)
include(CPack)
