#include "game/league/league_commands.h"

#include <iostream>
#include <string_view>

#include "door/record/door_session.h"
#include "door/session/configuration.h"
#include "game/league/league_in.h"
#include "game/league/league_out.h"
#include "platform/text_case.h"

namespace {

constexpr int usageFault = 2;
constexpr std::string_view configName = "DEZADU.CTL";
constexpr std::string_view usage = "usage: thefen --league-out | thefen --league-in DIR";

std::string OptionName(std::string_view parameter) {
  return UpperCased(parameter.substr(0, parameter.find('=')));
}

int UsageFault(const std::string& line) {
  std::cerr << "thefen: " << line << "; " << usage << '\n';
  return usageFault;
}

}  // namespace

bool IsLeagueCommand(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return false;
  const std::string name = OptionName(parameters[0]);
  return name == "--LEAGUE-OUT" || name == "--LEAGUE-IN";
}

int RunLeagueCommand(const std::vector<std::string>& parameters) {
  const bool out = OptionName(parameters[0]) == "--LEAGUE-OUT";
  std::vector<std::string> words(parameters.begin() + 1, parameters.end());
  const std::size_t equals = parameters[0].find('=');
  if (equals != std::string::npos) words.insert(words.begin(), parameters[0].substr(equals + 1));
  if (out && !words.empty()) return UsageFault("--league-out takes no parameters");
  if (!out && (words.size() != 1 || words[0].empty())) {
    return UsageFault("--league-in takes one directory");
  }

  ReadConfigurationQuietly(configName);
  if (doorSession.leagueName.empty()) {
    std::cerr << "thefen: no LEAGUE in " << configName << '\n';
    return usageFault;
  }
  return out ? RunLeagueOut() : RunLeagueIn(words[0]);
}
