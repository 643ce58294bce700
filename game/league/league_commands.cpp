#include "game/league/league_commands.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "door/record/door_configuration.h"
#include "door/session/config_file_name.h"
#include "door/session/configuration.h"
#include "door/session/startup.h"
#include "game/league/league_in.h"
#include "game/league/league_out.h"

namespace {

constexpr int usageFault = 2;
constexpr std::string_view configName = "DEZADU.CTL";
constexpr std::string_view usage = "usage: thefen --league-out | thefen --league-in DIR";

int UsageFault(const std::string& line) {
  std::cerr << "thefen: " << line << "; " << usage << '\n';
  return usageFault;
}

}  // namespace

int RunLeagueCommand(const CommandLine& commandLine) {
  const bool out = commandLine.quietCommand == QuietCommand::leagueOut;
  const std::vector<std::string>& values = commandLine.commandValues;
  if (out && (!values.empty() || !commandLine.bareWords.empty())) {
    return UsageFault("--league-out takes no parameters");
  }
  if (!out && (values.size() != 1 || values[0].empty() || !commandLine.bareWords.empty())) {
    return UsageFault("--league-in takes one directory");
  }

  const std::string fileName = ConfigFileName(configName, commandLine.configSuffix);
  const DoorConfiguration configuration = ReadConfigurationQuietly(fileName);
  // The door log's lines go where the file's LOGFILE says.
  StartWithoutCaller(configuration);
  if (configuration.leagueName.empty()) {
    std::cerr << "thefen: no LEAGUE in " << fileName << '\n';
    return usageFault;
  }
  return out ? RunLeagueOut(configuration) : RunLeagueIn(configuration, values[0]);
}
