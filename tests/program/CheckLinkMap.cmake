# Fails when the shipped program's link map (MAP) names a test seam or takes
# an object from a testing library: whatever tests need, they link themselves.
file(READ ${MAP} map)
if(NOT map MATCHES "CQuorbelDlg::OnStart")
  message(FATAL_ERROR "${MAP} does not look like the program's link map")
endif()
# Objects of the testing folders and libraries, GoogleTest, and the names of
# entry points that only tests call.
set(forbidden
  "[/\\\\]testing[/\\\\]" "quorbel_platform_testing" "quorbel_test_support" "[/\\\\]tests[/\\\\]" "gtest"
  "ForTesting" "fileCallCounts" "listingForms" "CursorMoves" "diskRoom" "ExtensionStatMap::operator\\[\\]"
  "__wrap_" "ShellExecuteLog" "SetShellFailure")
set(found "")
foreach(pattern IN LISTS forbidden)
  string(REGEX MATCHALL "[^\r\n]*${pattern}[^\r\n]*" lines "${map}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the program's link map names test material:${found}")
endif()
message(STATUS "no test material in ${MAP}")
