# The Windows console edition's ZIP: the target `zip` (cmake --build --preset windows --target
# zip) gives davururi-<version>-windows-x64.zip, a folder of that name holding davururi.exe,
# README.txt (cmake/windows/README.txt, written for a Windows user), MANUAL.txt (the manual page
# as plain text) and LICENSE.txt, the texts with CR LF line ends. Every entry is dated from the
# top entry of debian/changelog, so that two builds of one tree give the same bytes
# (cmake/windows/zip.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(GROFF groff REQUIRED)

set(zip_folder davururi-${PROJECT_VERSION}-windows-x64)
set(zip_file ${PROJECT_BINARY_DIR}/${zip_folder}.zip)

# The manual page with its footer filled in, set as plain text (no bold or underlining by
# overstriking) by groff's man macros, 78 columns wide as on a terminal: in Latin-1, which has
# every character the manual shows (ASCII lacks its superscript two), turned into UTF-8 in the
# ZIP.
configure_file(${PROJECT_SOURCE_DIR}/doc/davururi.1 ${PROJECT_BINARY_DIR}/davururi.1 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/MANUAL.txt
                   COMMAND ${GROFF} -man -Tlatin1 -P-cbou ${PROJECT_BINARY_DIR}/davururi.1
                           > ${PROJECT_BINARY_DIR}/MANUAL.txt
                   DEPENDS ${PROJECT_BINARY_DIR}/davururi.1 VERBATIM)

add_custom_command(
  OUTPUT ${zip_file}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/windows/zip.py ${zip_file}
          ${DAVURURI_RELEASE_TIME} ${zip_folder}
          binary:$<TARGET_FILE:davururi>:davururi.exe
          text:${PROJECT_SOURCE_DIR}/cmake/windows/README.txt:README.txt
          latin1:${PROJECT_BINARY_DIR}/MANUAL.txt:MANUAL.txt
          text:${PROJECT_SOURCE_DIR}/LICENSE:LICENSE.txt
  DEPENDS davururi ${PROJECT_SOURCE_DIR}/cmake/windows/zip.py
          ${PROJECT_SOURCE_DIR}/cmake/windows/README.txt ${PROJECT_BINARY_DIR}/MANUAL.txt
          ${PROJECT_SOURCE_DIR}/LICENSE
  VERBATIM)
add_custom_target(zip DEPENDS ${zip_file})
