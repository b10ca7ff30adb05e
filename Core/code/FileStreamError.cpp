#include "Core/code/FileStreamError.h"

#include <system_error>

#include "Core/code/StreamIO.h"

int32_t fileErrorStatus(int errorCode) {
  switch (std::errc(errorCode)) {
    case std::errc::no_such_file_or_directory:
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system:
    case std::errc::bad_file_descriptor:
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
    case std::errc::read_only_file_system:
    case std::errc::device_or_resource_busy:
    case std::errc::text_file_busy:
    case std::errc::no_space_on_device: return StreamIO::Unavailable;
    default: return StreamIO::Error;
  }
}
