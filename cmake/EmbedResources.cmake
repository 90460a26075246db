# Writes the compiled resource file as a byte array for the host's loader.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from Quorbel.res; do not edit.\n#include <cstddef>\n"
  "namespace platform::host {\n"
  "extern const unsigned char kProgramResources[] = {\n${bytes}\n};\n"
  "extern const std::size_t kProgramResourcesSize = ${size};\n"
  "}  // namespace platform::host\n")
