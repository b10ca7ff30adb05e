#pragma once
// Folder routines of the toolkit, used when interfaces and their resources
// are saved and when the shell changes folders. Results in static buffers
// live until the next call of the same routine.

#include <cstddef>

// Changes the current folder; a path naming a file (its last '.' after its
// last separator) that cannot be entered is tried as its file's folder.
bool TBSetCurrentDirectory(const char* path);
// The path without its file-name part (as TBGetFileName finds it); the
// trailing separator stays.
const char* TBGetDirectoryPart(const char* path);
// The current folder of a drive (0: the current drive, which is the only one
// here), into an output of kTBDriveDirectoryMax characters; 1, or 0 when the
// output is null or the drive does not exist.
inline constexpr size_t kTBDriveDirectoryMax = 260;
int TBGetDriveDirectory(int drive, char* output);
// The path relative to the base's folder ("../x/y.tbi"), or the path's full
// form when the two share no folder below the root. Null path: null.
const char* TBMakeRelativePath(const char* base, const char* path);
