#pragma once
// Memory that ran out inside the reader where no result could say so at
// once: in minizip's allocations, which minizip reports as damage or as no
// archive, and in the reader's windows and reads ahead. The reader's entry
// points compare the count across a call and answer ZRES_OUT_OF_MEMORY; no
// one outside the reader reads it. One thread reads the archives.
#include <cstdint>

void NoteReaderShortage();
std::uint32_t ReaderShortages();
