# Archives of the installed program made by CPack (`cpack` in the build directory). The Debian
# package is not made here: it is built from debian/ by dpkg-buildpackage
# (scripts/debian-package.sh).
set(CPACK_PACKAGE_NAME davururi)
set(CPACK_PACKAGE_VENDOR "The Davururi authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fuel-economy calculator for text terminals")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR ZIP)
include(CPack)
