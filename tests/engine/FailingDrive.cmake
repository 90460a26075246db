# The engine's tests of a drive that really fails (FailingDriveTest): a FUSE
# file system (engine/failing_fs.py) mounted for the run by
# engine/run_with_failing_drive.py, which names its folder to the tests and
# exits with 77, a skip, where FUSE cannot be used. The same cases on both
# builds: natively on host, under Wine with the mount as a drive letter.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(failing_drive_runner ${CMAKE_CURRENT_SOURCE_DIR}/engine/run_with_failing_drive.py)
if(QUORBEL_WIN32)
  quorbel_next_drive(failing_drive_letter)
  add_test(NAME engine_tests.failing_drive
    COMMAND ${Python3_EXECUTABLE} ${failing_drive_runner} --
            ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:engine_tests>)
  set_tests_properties(engine_tests.failing_drive PROPERTIES
    ENVIRONMENT "LC_ALL=en_GB.UTF-8;WINEPREFIX=${QUORBEL_WINE_PREFIX};QUORBEL_FIXTURE_DRIVE=${failing_drive_letter};GTEST_FILTER=FailingDriveTest.*"
    FIXTURES_REQUIRED wine_prefix
    RESOURCE_LOCK drive_${failing_drive_letter}
    SKIP_RETURN_CODE 77
    TIMEOUT 300)
else()
  add_test(NAME engine_tests.failing_drive
    COMMAND ${Python3_EXECUTABLE} ${failing_drive_runner} -- $<TARGET_FILE:engine_tests>
            --gtest_filter=FailingDriveTest.*)
  set_tests_properties(engine_tests.failing_drive PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    SKIP_RETURN_CODE 77
    TIMEOUT 300)
endif()
