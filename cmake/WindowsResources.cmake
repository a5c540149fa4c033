# davururi.exe's resources, compiled by the toolchain's windres: the icon, made at build time
# from its drawing (cmake/windows/davururi.svg: rsvg-convert draws each size, icotool puts
# them together), the application manifest and the version (cmake/windows/davururi.rc.in).
# Sets DAVURURI_WINDOWS_RESOURCES, the .rc file to compile into the program.
enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(windows_sources ${PROJECT_SOURCE_DIR}/cmake/windows)
set(resources ${PROJECT_BINARY_DIR}/resources)
# The sizes the shell shows: lists and the console's title bar, the desktop, the large views.
set(icon_sizes 16 32 48 256)
set(icon_images)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_images ${resources}/icon-${size}.png)
endforeach()
set(icon_commands)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size}
       -o ${resources}/icon-${size}.png ${windows_sources}/davururi.svg)
endforeach()
# The largest size stays a PNG inside the icon, as Windows keeps it.
add_custom_command(OUTPUT ${resources}/davururi.ico
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${resources}
                   ${icon_commands}
                   COMMAND ${ICOTOOL} -c -o ${resources}/davururi.ico
                           ${resources}/icon-16.png ${resources}/icon-32.png
                           ${resources}/icon-48.png -r ${resources}/icon-256.png
                   DEPENDS ${windows_sources}/davururi.svg
                   BYPRODUCTS ${icon_images} VERBATIM)
add_custom_target(windows_icon DEPENDS ${resources}/davururi.ico)

set(DAVURURI_ICON ${resources}/davururi.ico)
set(DAVURURI_MANIFEST ${resources}/davururi.manifest)
configure_file(${windows_sources}/davururi.manifest ${DAVURURI_MANIFEST} @ONLY)
set(DAVURURI_WINDOWS_RESOURCES ${resources}/davururi.rc)
configure_file(${windows_sources}/davururi.rc.in ${DAVURURI_WINDOWS_RESOURCES} @ONLY)
set_source_files_properties(${DAVURURI_WINDOWS_RESOURCES} PROPERTIES
                            OBJECT_DEPENDS "${resources}/davururi.ico;${DAVURURI_MANIFEST}")
