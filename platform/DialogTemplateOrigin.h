#pragma once
// What a dialog template's header says about where the dialog goes: the class
// library centres a dialog whose template is at 0, 0 and has no placing style
// of its own (DS_ABSALIGN, DS_CENTER, DS_CENTERMOUSE).
#include <cstddef>

namespace platform {

// Reads the classic (DLGTEMPLATE) or the extended (DIALOGEX) header; false
// for bytes too short to hold one.
bool TemplateWantsCentring(const void* data, std::size_t size);

}  // namespace platform
