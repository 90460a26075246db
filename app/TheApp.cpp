// The program's one application object, linked into Quorbel.exe itself: a
// global in a static library would be dropped. The test programs make their
// own objects of the class.
#include "app/QuorbelApp.h"

CQuorbelApp theApp;
