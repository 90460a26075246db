#pragma once
// The link name of a service that the test programs stand in for: "quorbel_"
// and the service's name, plain on every target where a C++ name would be
// mangled. A double (platform/testing/, platform/<target>/testing/) defines
// __wrap_quorbel_<name> with C linkage and reaches the service itself as
// __real_quorbel_<name>; the build hands the linker every name a double
// defines so (platform/CMakeLists.txt). A call is taken over only from
// another object than the service's own. 32-bit Windows puts an underscore
// before every C name: the label does the same there.
#if defined(_WIN32) && !defined(_WIN64)
#define QUORBEL_LINK_NAME(name) __asm__("_quorbel_" #name)
#else
#define QUORBEL_LINK_NAME(name) __asm__("quorbel_" #name)
#endif
