# Fails when the program's header declares another Windows version than
# MAJOR.MINOR, or when it imports a Windows function that the system headers,
# set to that version (WINNT), do not declare: a function that came later.
# msvcrt's exports are left out; its headers do not follow the Windows version.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()

foreach(field MajorOSystemVersion MinorOSystemVersion MajorSubsystemVersion MinorSubsystemVersion)
  if(NOT dump MATCHES "${field}[ \t]+([0-9]+)")
    message(FATAL_ERROR "${PROGRAM}: no ${field} in the header")
  endif()
  set(value ${CMAKE_MATCH_1})
  if(field MATCHES "^Major")
    set(expected ${MAJOR})
  else()
    set(expected ${MINOR})
  endif()
  if(NOT value EQUAL expected)
    message(FATAL_ERROR "${PROGRAM}: ${field} is ${value}, not ${expected}")
  endif()
endforeach()

# The import tables: a "DLL Name:" line, then one line per function
# (address, hint, name) up to a blank line.
string(REPLACE ";" "," dump "${dump}")
string(REGEX REPLACE "\r?\n" ";" lines "${dump}")
set(dll "")
set(names "")
foreach(line IN LISTS lines)
  if(line MATCHES "DLL Name: ([^ \t]+)")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
  elseif(line MATCHES "^[ \t]*$")
    set(dll "")
  elseif(dll AND NOT dll STREQUAL "msvcrt.dll" AND line MATCHES "^[ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
    list(APPEND names ${CMAKE_MATCH_1})
  endif()
endforeach()
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "no Windows functions found among the imports of ${PROGRAM}")
endif()

set(headers "#include <windows.h>\n#include <shellapi.h>\n#include <shlobj.h>\n#include <shlwapi.h>\n")
file(MAKE_DIRECTORY ${WORK})

function(compile_names version file result)
  set(text "${headers}void named(void) {\n")
  foreach(name IN LISTS ARGN)
    string(APPEND text "  (void)&${name};\n")
  endforeach()
  string(APPEND text "}\n")
  file(WRITE ${WORK}/${file} "${text}")
  execute_process(
    COMMAND ${CC} -fsyntax-only -Werror -D_WIN32_WINNT=${version} -DWINVER=${version}
            -DNTDDI_VERSION=${version}0000 ${WORK}/${file}
    RESULT_VARIABLE rc ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${result} ${rc} PARENT_SCOPE)
  set(${result}_errors "${errors}" PARENT_SCOPE)
endfunction()

# The headers must hide a function newer than the version asked for, or the
# check below would pass whatever the program imports.
compile_names(0x0501 control.c control GetTickCount64)
if(control EQUAL 0)
  message(FATAL_ERROR "the headers declare GetTickCount64 (Vista) for Windows XP: they guard nothing")
endif()

compile_names(${WINNT} imports.c imports ${names})
if(NOT imports EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} imports functions that Windows ${MAJOR}.${MINOR} lacks:\n${imports_errors}")
endif()
message(STATUS "${count} Windows functions, all in Windows ${MAJOR}.${MINOR}")
