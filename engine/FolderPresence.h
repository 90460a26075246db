#pragma once
// Whether a folder can still be reached: a drive's root after a listing
// failed, to tell a drive that went away from one folder that cannot be read.

// path ends in a backslash ("D:\"), in the form the file functions take.
bool FolderIsThere(const char16_t* path);
