// The host's test programs' file services for a memory file
// (platform/host/testing/MemoryFile.h): closing one and asking its size go to
// it, every other handle to the platform's own. Its writes go through the
// file services' double (platform/testing/FileServicesDouble.cpp).
#include "platform/File.h"
#include "platform/host/testing/MemoryFile.h"

using platform::Handle;

extern "C" {
bool __real_quorbel_CloseHandle(Handle);
bool __real_quorbel_GetFileSizeEx(Handle, std::int64_t*);

bool __wrap_quorbel_CloseHandle(Handle handle) {
  if (platform::host::IsMemoryFile(handle)) return platform::host::CloseMemoryFile(handle);
  return __real_quorbel_CloseHandle(handle);
}

bool __wrap_quorbel_GetFileSizeEx(Handle file, std::int64_t* size) {
  if (platform::host::IsMemoryFile(file)) return platform::host::GetMemoryFileSize(file, size);
  return __real_quorbel_GetFileSizeEx(file, size);
}
}  // extern "C"
