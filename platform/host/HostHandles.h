#pragma once
// The kernel objects behind the host's handles. Every call checks that a
// handle is live and of its kind before it touches the object, so a closed or
// foreign handle fails instead of reaching freed memory.
#include <cstdint>

#include "platform/Handle.h"

namespace platform::host {

enum class HandleKind : std::uint32_t { kFile = 1, kFind = 2, kMemoryFile = 3 };

struct HandleObject {
  explicit HandleObject(HandleKind k) : kind(k) {}
  virtual ~HandleObject() = default;
  HandleKind kind;
};

// An object that owns a descriptor of the machine's, closed with the handle:
// an open file, a folder being listed.
struct DescriptorObject : HandleObject {
  explicit DescriptorObject(HandleKind k) : HandleObject(k) {}
  ~DescriptorObject() override;
  int fd = -1;
};

// Takes ownership; the object's address is the handle.
Handle RegisterHandle(HandleObject* object);
// The live object of that kind, or null (the last error is then invalid handle).
HandleObject* LookupHandle(Handle handle, HandleKind kind);
// Whether the handle is a live object of that kind; the last error stays.
bool IsHandleOfKind(Handle handle, HandleKind kind);
// Forgets and deletes the object.
void ReleaseHandle(HandleObject* object);

template <class T>
T* Lookup(Handle handle) {
  return static_cast<T*>(LookupHandle(handle, T::kKind));
}

}  // namespace platform::host
