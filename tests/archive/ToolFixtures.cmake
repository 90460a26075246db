# Archives made by real tools (zip, 7zz, Python's zipfile) on the build
# machine, into the build folder; both targets' archive tests read them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(archive_tool_fixtures ${CMAKE_CURRENT_BINARY_DIR}/archive-tool-fixtures)
add_custom_command(
  OUTPUT ${archive_tool_fixtures}/manifest.tsv
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/archive/make_tool_fixtures.py ${archive_tool_fixtures}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/archive/make_tool_fixtures.py
  COMMENT "Making archives with zip, 7zz and Python's zipfile"
  VERBATIM)
add_custom_target(archive_tool_fixtures DEPENDS ${archive_tool_fixtures}/manifest.tsv)
foreach(tests archive_tests engine_tests)
  add_dependencies(${tests} archive_tool_fixtures)
  target_compile_definitions(${tests} PRIVATE QUORBEL_TOOL_FIXTURES="${archive_tool_fixtures}")
endforeach()
