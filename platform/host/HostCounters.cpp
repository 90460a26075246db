/*
 * Keeps one shared set of counts, which callers change through the reference.
 */
#include "platform/host/HostCounters.h"

namespace platform::host {

CallCounters& Counters() {
  static CallCounters counters;
  return counters;
}

}  // namespace platform::host
