#include "platform/record_file_reading.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/link_rule.h"

int RecordFileOpenForReading(RecordFile& file, std::string_view path) {
  file.fd = OpenOwnFile(FindFile(path), O_RDONLY);
  if (file.fd >= 0) return 0;
  // OpenOwnFile's EINVAL: there, but not a regular file.
  return errno == EINVAL ? notARegularFile : errno;
}
