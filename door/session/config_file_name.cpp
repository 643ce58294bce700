#include "door/session/config_file_name.h"

#include "platform/files.h"

std::string ConfigFileName(std::string_view configName, std::string_view suffix) {
  const PathParts parts = SplitPath(configName.substr(0, 79));
  return parts.directory + parts.name + std::string(suffix) + parts.extension;
}
