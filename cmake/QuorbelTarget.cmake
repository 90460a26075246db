# Compiler settings shared by every target of the chosen build.
if(QUORBEL_TARGET STREQUAL "win32")
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
    message(FATAL_ERROR "the win32 build needs the MinGW toolchain file (use the win32 preset)")
  endif()
  set(QUORBEL_WIN32 ON)
  # The oldest Windows the program runs on: Vista (6.0). The static thread
  # run-time imports GetTickCount64, which nothing before Vista has. The
  # headers hide what is newer, the program's header declares it, and a test
  # holds every import to it (tests/program/CheckWindowsVersion.cmake).
  set(QUORBEL_WINNT 0x0600)
  math(EXPR QUORBEL_WINDOWS_MAJOR "${QUORBEL_WINNT} >> 8")
  math(EXPR QUORBEL_WINDOWS_MINOR "${QUORBEL_WINNT} & 0xFF")
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                          _WIN32_WINNT=${QUORBEL_WINNT} WINVER=${QUORBEL_WINNT} NTDDI_VERSION=${QUORBEL_WINNT}0000)
  # Static runtime: the program imports Windows system DLLs only.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # No link time in the PE header: the same sources give the same program.
  add_link_options(-Wl,--no-insert-timestamp)
else()
  set(QUORBEL_HOST ON)
  if(QUORBEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()
