/*
 * Keeps one process-wide set of the addresses of live handle objects, guarded by a single mutex.
 * Registering adds an address, lookups test it against the set before they read the object's kind,
 * and releasing takes it out before the delete. The lock ends with the lookup, so a caller must
 * keep other threads from releasing a handle while it still uses the returned object.
 */
#include "platform/host/HostHandles.h"

#include <mutex>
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

// The archive reader's threads look their file up while the dialog's thread
// may open and close others.
std::mutex& LiveLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

DescriptorObject::~DescriptorObject() {
  if (fd >= 0) ::close(fd);
}

Handle RegisterHandle(HandleObject* object) {
  const std::lock_guard<std::mutex> hold(LiveLock());
  Live().insert(object);
  return object;
}

HandleObject* LookupHandle(Handle handle, HandleKind kind) {
  const std::lock_guard<std::mutex> hold(LiveLock());
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || Live().count(handle) == 0 ||
      static_cast<HandleObject*>(handle)->kind != kind) {
    SetLastError(kErrorInvalidHandle);
    return nullptr;
  }
  return static_cast<HandleObject*>(handle);
}

bool IsHandleOfKind(Handle handle, HandleKind kind) {
  const std::lock_guard<std::mutex> hold(LiveLock());
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && Live().count(handle) != 0 &&
         static_cast<HandleObject*>(handle)->kind == kind;
}

void ReleaseHandle(HandleObject* object) {
  {
    const std::lock_guard<std::mutex> hold(LiveLock());
    Live().erase(object);
  }
  // Outside the lock, so that a slow close of a descriptor holds up no other thread's lookup.
  delete object;
}

}  // namespace platform::host
