#include "platform/file_faults.h"

#include <cerrno>
#include <cstring>

std::string ErrorText(int errorNumber) {
  return std::strerror(errorNumber);
}

bool IsLackOfSpace(int errorNumber) {
  return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
}

bool IsNoSuchFile(int errorNumber) {
  return errorNumber == ENOENT;
}
