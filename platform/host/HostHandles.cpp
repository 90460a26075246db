#include "platform/host/HostHandles.h"

#include <unordered_set>

#include <unistd.h>

#include "platform/File.h"
#include "platform/host/HostErrors.h"

namespace platform::host {
namespace {

std::unordered_set<const void*>& Live() {
  static std::unordered_set<const void*> live;
  return live;
}

}  // namespace

DescriptorObject::~DescriptorObject() {
  if (fd >= 0) ::close(fd);
}

Handle RegisterHandle(HandleObject* object) {
  Live().insert(object);
  return object;
}

HandleObject* LookupHandle(Handle handle, HandleKind kind) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || Live().count(handle) == 0 ||
      static_cast<HandleObject*>(handle)->kind != kind) {
    SetLastError(kErrorInvalidHandle);
    return nullptr;
  }
  return static_cast<HandleObject*>(handle);
}

bool IsHandleOfKind(Handle handle, HandleKind kind) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && Live().count(handle) != 0 &&
         static_cast<HandleObject*>(handle)->kind == kind;
}

void ReleaseHandle(HandleObject* object) {
  Live().erase(object);
  delete object;
}

}  // namespace platform::host
