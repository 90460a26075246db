# zlib, minizip and GoogleTest, as Debian ships them (scripts/setup.sh installs them).
set(QUORBEL_DEPS_DIR ${CMAKE_SOURCE_DIR}/build/deps CACHE PATH "where scripts/setup.sh puts fetched sources")

if(QUORBEL_WIN32)
  find_library(QUORBEL_MINGW_ZLIB NAMES libz.a z REQUIRED)
  find_path(QUORBEL_MINGW_ZLIB_INCLUDE zlib.h REQUIRED)
  add_library(zlib_static STATIC IMPORTED)
  set_target_properties(zlib_static PROPERTIES IMPORTED_LOCATION ${QUORBEL_MINGW_ZLIB}
    INTERFACE_INCLUDE_DIRECTORIES ${QUORBEL_MINGW_ZLIB_INCLUDE})
  set(QUORBEL_ZLIB zlib_static)

  # GoogleTest from the sources that libgtest-dev installs.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # SYSTEM: its headers are system headers to our tests, as on the host build.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest 1.12 names its targets GTest::* itself; older ones do not.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(ZLIB REQUIRED)
  set(QUORBEL_ZLIB ZLIB::ZLIB)
  find_package(GTest REQUIRED)
endif()

# The reader half of minizip, from Debian's zlib source package, on both builds:
# the separate libminizip 1.1 of Debian never reads zip64 sizes on 64-bit hosts
# (it compares them with (unsigned long)-1).
set(minizip_src ${QUORBEL_DEPS_DIR}/minizip)
if(NOT EXISTS ${minizip_src}/unzip.c)
  message(FATAL_ERROR "minizip sources missing in ${minizip_src}: run scripts/setup.sh")
endif()
add_library(minizip STATIC ${minizip_src}/unzip.c ${minizip_src}/ioapi.c)
target_include_directories(minizip SYSTEM PUBLIC ${minizip_src})
# minizip reads each record field by field through small byte readers that
# the compiler would otherwise call, not inline, some 16 times per record;
# and its open looks for the zip64 end locator byte by byte through up to
# 64 KiB of every archive's tail, a loop worth unrolling.
target_compile_options(minizip PRIVATE -w -finline-limit=300 -funroll-loops)
# Its allocations go through the reader's allocator, which notes a failure:
# minizip itself tells a lack of memory as a damaged archive.
target_compile_options(minizip PRIVATE -include ${CMAKE_SOURCE_DIR}/archive/MinizipMemory.h)
target_link_libraries(minizip PUBLIC ${QUORBEL_ZLIB})
# Headers are included as <minizip/unzip.h> on both builds.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/deps-include/minizip)
foreach(h unzip.h ioapi.h crypt.h)
  configure_file(${minizip_src}/${h} ${CMAKE_BINARY_DIR}/deps-include/minizip/${h} COPYONLY)
endforeach()
target_include_directories(minizip SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/deps-include)
