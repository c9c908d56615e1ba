# The Windows package: a folder a user can take away and unpack anywhere,
# build/<preset>/package/Vorlix-<version>-win64/, and the same as a zip beside
# it. Both programs are linked statically, so the folder needs no DLL of the
# compiler. Its README.txt is written for Windows users (docs/README-windows.txt,
# with Windows line ends), not the Markdown README of the sources.
if(NOT WIN32)
  return()
endif()

set(VORLIX_PACKAGE_NAME Vorlix-${PROJECT_VERSION}-win64)
set(VORLIX_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package/${VORLIX_PACKAGE_NAME})
set(VORLIX_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/package/${VORLIX_PACKAGE_NAME}.zip)

set(VORLIX_PACKAGE_README ${CMAKE_BINARY_DIR}/package-readme/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/docs/README-windows.txt ${VORLIX_PACKAGE_README} @ONLY NEWLINE_STYLE CRLF)

add_custom_command(
  OUTPUT ${VORLIX_PACKAGE_DIR}/Vorlix.exe ${VORLIX_PACKAGE_DIR}/vorlix-cli.exe
         ${VORLIX_PACKAGE_DIR}/README.txt ${VORLIX_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VORLIX_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLIX_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Vorlix> $<TARGET_FILE:vorlix-cli> ${VORLIX_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${VORLIX_PACKAGE_README} ${VORLIX_PACKAGE_DIR}/README.txt
  COMMAND ${CMAKE_COMMAND} -E tar cf ${VORLIX_PACKAGE_ZIP} --format=zip ${VORLIX_PACKAGE_NAME}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/package
  DEPENDS Vorlix vorlix-cli ${VORLIX_PACKAGE_README}
  COMMENT "Packaging ${VORLIX_PACKAGE_NAME}"
  VERBATIM)
add_custom_target(package-folder ALL DEPENDS ${VORLIX_PACKAGE_DIR}/Vorlix.exe ${VORLIX_PACKAGE_ZIP})

if(VORLIX_BUILD_TESTS)
  # The folder on its own: a copy elsewhere imports only system DLLs and its
  # vorlix-cli.exe converts a directory there.
  add_test(NAME package_runs_alone
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package_test.sh ${VORLIX_PACKAGE_DIR}
                   ${PROJECT_SOURCE_DIR}/cmake/wine-run ${CMAKE_OBJDUMP})
  set_tests_properties(package_runs_alone PROPERTIES
    ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix")
endif()
