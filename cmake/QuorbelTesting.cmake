# quorbel_add_test(NAME SOURCES src... [LIBS lib...] [LOCALES loc...] [ON_32BIT_WINDOWS])
# One GoogleTest program, run by ctest natively on host and under Wine on win32.
# On win32 it runs once per locale (the locale picks Wine's code page and UI
# language) on a 64-bit system, and with ON_32BIT_WINDOWS once more on a
# 32-bit one; each program gets a drive letter of its own for fixture drives.
enable_testing()

# 64-bit, as nearly every user's Windows is: the program runs under WoW64.
set(QUORBEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# A 32-bit system, which has no WoW64, for the programs that behave otherwise there.
set(QUORBEL_WINE_PREFIX_32 ${CMAKE_BINARY_DIR}/wineprefix-32)
set(_quorbel_drive_pool D E F G H I J K M N O P Q R S T U V W X Y)
set_property(GLOBAL PROPERTY QUORBEL_NEXT_DRIVE 0)

if(QUORBEL_WIN32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh CACHE FILEPATH "" FORCE)
  # One prefix and one server for the whole run: made (once) and started
  # before the first test program, ended after the last.
  add_test(NAME wine.prefix COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix.sh ${QUORBEL_WINE_PREFIX} win64)
  set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
  add_test(NAME wine.stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-stop.sh ${QUORBEL_WINE_PREFIX})
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)
  add_test(NAME wine.prefix.32 COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix.sh ${QUORBEL_WINE_PREFIX_32} win32)
  set_tests_properties(wine.prefix.32 PROPERTIES FIXTURES_SETUP wine_prefix_32 TIMEOUT 300)
  add_test(NAME wine.stop.32 COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-stop.sh ${QUORBEL_WINE_PREFIX_32})
  set_tests_properties(wine.stop.32 PROPERTIES FIXTURES_CLEANUP wine_prefix_32 TIMEOUT 60)
endif()

# quorbel_next_drive(VAR): the next letter of the pool for a test program's
# fixture drives (a test that shares one takes the same RESOURCE_LOCK).
function(quorbel_next_drive var)
  get_property(next GLOBAL PROPERTY QUORBEL_NEXT_DRIVE)
  list(LENGTH _quorbel_drive_pool pool_size)
  math(EXPR slot "${next} % ${pool_size}")
  list(GET _quorbel_drive_pool ${slot} drive)
  math(EXPR next "${next} + 1")
  set_property(GLOBAL PROPERTY QUORBEL_NEXT_DRIVE ${next})
  set(${var} ${drive} PARENT_SCOPE)
endfunction()

function(quorbel_add_test name)
  cmake_parse_arguments(T "ON_32BIT_WINDOWS" "" "SOURCES;LIBS;LOCALES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(QUORBEL_WIN32)
    # -municode: the start-up code calls wmain, which quorbel_platform_testing
    # has (platform/win32/testing/TestMain.cpp) in place of gtest_main's main.
    target_link_options(${name} PRIVATE -municode)
    target_link_libraries(${name} PRIVATE quorbel_platform_doubles ${T_LIBS} quorbel_platform_testing GTest::gtest
                                          quorbel_resources)
  else()
    target_link_libraries(${name} PRIVATE quorbel_platform_doubles ${T_LIBS} quorbel_platform_testing GTest::gtest_main)
  endif()

  quorbel_next_drive(drive)

  if(QUORBEL_WIN32)
    if(NOT T_LOCALES)
      set(T_LOCALES en_GB.UTF-8)
    endif()
    foreach(loc ${T_LOCALES})
      string(REGEX REPLACE "\\..*" "" tag ${loc})
      add_test(NAME ${name}.${tag} COMMAND ${name})
      set_tests_properties(${name}.${tag} PROPERTIES
        ENVIRONMENT "LC_ALL=${loc};WINEPREFIX=${QUORBEL_WINE_PREFIX};QUORBEL_FIXTURE_DRIVE=${drive}"
        FIXTURES_REQUIRED wine_prefix
        RESOURCE_LOCK drive_${drive}
        TIMEOUT 300)
    endforeach()
    if(T_ON_32BIT_WINDOWS)
      add_test(NAME ${name}.on_32bit_windows COMMAND ${name})
      set_tests_properties(${name}.on_32bit_windows PROPERTIES
        ENVIRONMENT "LC_ALL=en_GB.UTF-8;WINEPREFIX=${QUORBEL_WINE_PREFIX_32};QUORBEL_FIXTURE_DRIVE=${drive}"
        FIXTURES_REQUIRED wine_prefix_32
        RESOURCE_LOCK drive_${drive}
        TIMEOUT 300)
    endif()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      TIMEOUT 600)
  endif()
endfunction()

# quorbel_wrap_doubles(TARGET source...)
# Links whoever links TARGET with --wrap for every call that the given doubles
# stand in for: each __wrap_<name> that one of the sources defines (services
# carry plain link names, platform/LinkName.h), so that a name is written in
# the double and in no build file.
function(quorbel_wrap_doubles target)
  set(symbols "")
  foreach(source ${ARGN})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} lines REGEX "__wrap_[A-Za-z0-9_]+\\(")
    foreach(line ${lines})
      string(REGEX MATCHALL "__wrap_[A-Za-z0-9_]+\\(" names "${line}")
      foreach(name ${names})
        string(REGEX REPLACE "^__wrap_([A-Za-z0-9_]+)\\($" "\\1" symbol "${name}")
        list(APPEND symbols ${symbol})
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES symbols)
  foreach(symbol ${symbols})
    target_link_options(${target} INTERFACE -Wl,--wrap=${symbol})
  endforeach()
endfunction()
