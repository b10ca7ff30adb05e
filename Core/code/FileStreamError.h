#pragma once
// The status a failed file operation leaves in a file stream.

#include <cstdint>

// Missing files, too many open files, a bad handle, refused access, a file
// in use and a full disk make a file unavailable (1); anything else is an
// error (3).
int32_t fileErrorStatus(int errorCode);
