# Compiler settings shared by every target of the chosen build.
if(QUORBEL_TARGET STREQUAL "win32")
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
    message(FATAL_ERROR "the win32 build needs the MinGW toolchain file (use the win32 preset)")
  endif()
  set(QUORBEL_WIN32 ON)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # Static runtime: the program imports Windows system DLLs only.
  add_link_options(-static -static-libgcc -static-libstdc++)
else()
  set(QUORBEL_HOST ON)
  if(QUORBEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# quorbel_add_program(NAME src... [LIBS lib...])
# The program. On win32 a GUI-subsystem executable with the Unicode entry:
# wWinMain is in the platform library (platform/win32/EntryPoint.cpp), but the
# start-up code that calls it comes after every library on the link line, so
# the linker is told to take it up front. The resources are linked in.
function(quorbel_add_program name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  if(QUORBEL_WIN32)
    add_executable(${name} WIN32 ${P_UNPARSED_ARGUMENTS})
    target_link_options(${name} PRIVATE -municode -Wl,--undefined=_wWinMain@16)
    target_link_libraries(${name} PRIVATE ${P_LIBS} quorbel_platform quorbel_resources)
  else()
    add_executable(${name} ${P_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${P_LIBS} quorbel_platform)
  endif()
endfunction()
