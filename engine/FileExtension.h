#pragma once
// Where a file name's extension begins, as the shell's PathFindExtensionW
// finds it: the last dot after which no backslash or space follows; a forward
// slash does not end a name part. The end of the name when there is none.
const char16_t* FindExtension(const char16_t* name);
