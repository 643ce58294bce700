#include "door/session/drop_file_text.h"

#include "door/record/door_log.h"
#include "door/session/config_error.h"
#include "door/terminal/guards.h"
#include "platform/directories.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/program_end.h"

std::string DropFilePathOf(std::string_view directory, std::string_view fileName) {
  return std::string(directory) + std::string(fileName);
}

void EndForMissingDropFile(std::string_view message, EndReason reason, const LogText& logDetail) {
  ConfigError(message, logDetail);
  EndSession(reason);
}

std::vector<std::string> ReadDropFileLines(std::string_view directory, std::string_view fileName,
                                           std::string_view errorMessage) {
  std::vector<std::string> lines;
  int errorNumber = 0;
  const std::string path = DropFilePathOf(directory, fileName);
  const ReadStatus status = ReadTextLines(path, lines, errorNumber);
  EndUnlessRead(status, errorNumber, errorMessage, path);
  return lines;
}

void EndUnlessRead(ReadStatus status, int errorNumber, std::string_view errorMessage,
                   std::string_view path) {
  // The file as the log names it: its whole path, as found.
  const auto file = [path] { return LogFileName(AbsolutePath(FindFile(path))); };
  switch (status) {
    case ReadStatus::ok:
      return;
    case ReadStatus::missing:
      EndForMissingDropFile(errorMessage, EndReason::dropFileMissing,
                            file() + ": " + ErrorText(errorNumber));
    case ReadStatus::cannotOpen:
      // A directory, FIFO or device in its place, or no permission to read.
      EndForMissingDropFile(errorMessage, EndReason::dropFileUnreadable,
                            file() + ": " + CannotOpenText(path, errorNumber));
    case ReadStatus::readFault:
      LogError("error: drop file " + file() + ", read fault: " + ErrorText(errorNumber));
      EndWithFault(errorNumber);
    case ReadStatus::hungUp:
      HandleCarrierLoss();
  }
}

std::string_view LineAt(const std::vector<std::string>& lines, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > lines.size()) return {};
  return lines[static_cast<std::size_t>(number) - 1];
}

NameParts SplitName(std::string_view text) {
  NameParts parts;
  const std::size_t space = text.find(' ');
  parts.first = std::string(text.substr(0, space));
  if (space == std::string_view::npos) return parts;
  for (char c : text.substr(space + 1)) {
    if (c != ' ') parts.last += c;
  }
  return parts;
}
