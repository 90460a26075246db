#pragma once
// Where the host reads the code pages' tables from.

namespace platform::host {

// From now on the tables come from this folder alone (it must outlive its
// use), or from the usual places again for null. Tables read so far are
// forgotten either way.
void UseCodePageFolder(const char* folder);

}  // namespace platform::host
