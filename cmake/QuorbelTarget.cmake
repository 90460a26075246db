# Compiler settings shared by every target of the chosen build.
if(QUORBEL_TARGET STREQUAL "win32")
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
    message(FATAL_ERROR "the win32 build needs the MinGW toolchain file (use the win32 preset)")
  endif()
  set(QUORBEL_WIN32 ON)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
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
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
