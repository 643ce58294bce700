#include "game/league/league_bso.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/directories.h"
#include "platform/flow_file.h"

namespace {

std::string Hex4(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value) & 0xFFFF);
  return text;
}

std::string AddressText(const LeagueOutbound& outbound) {
  std::string text = std::to_string(outbound.zone);
  text += ':';
  text += std::to_string(outbound.net);
  text += '/';
  text += std::to_string(outbound.node);
  if (outbound.point != 0) {
    text += '.';
    text += std::to_string(outbound.point);
  }
  return text;
}

std::string Where(const LeagueOutbound& outbound) {
  return "cannot queue for " + AddressText(outbound) + " in " + outbound.path;
}

}  // namespace

FlowFileNames FlowFileNamesOf(const LeagueOutbound& outbound) {
  FlowFileNames names;
  std::string directory = outbound.path;
  if (directory.empty() || directory.back() != '/') directory += '/';
  std::string base = Hex4(outbound.net) + Hex4(outbound.node);
  if (outbound.point != 0) {
    names.pointDirectory = directory + base + ".pnt";
    directory = names.pointDirectory + "/";
    base = "0000" + Hex4(outbound.point);
  }
  names.flow = directory + base + ".flo";
  names.busy = directory + base + ".bsy";
  return names;
}

std::string FlowLine(std::string_view absolutePath) {
  std::string line = "^";
  line += absolutePath;
  line += "\r\n";
  return line;
}

bool QueueAllForMailer(const std::vector<LeagueOutbound>& outbounds,
                       const std::vector<std::string>& absolutePaths, std::string& problem,
                       int waitMs) {
  std::vector<FlowFileLine> lines;
  for (std::size_t i = 0; i < outbounds.size(); ++i) {
    const LeagueOutbound& outbound = outbounds[i];
    const FlowFileNames names = FlowFileNamesOf(outbound);
    // A point's directory is made as the mailer would make it, but only
    // inside an outbound that is there.
    if (!names.pointDirectory.empty()) {
      if (const int code = MakeDirectory(names.pointDirectory); code != 0) {
        problem = Where(outbound) + ": " + names.pointDirectory + ": " + std::strerror(code);
        return false;
      }
    }
    lines.push_back({names.flow, names.busy, FlowLine(absolutePaths[i])});
  }
  std::size_t failed = 0;
  const int code = AppendAllUnderBusyFlags(lines, waitMs, failed);
  if (code == 0) return true;
  problem = Where(outbounds[failed]) + ": ";
  if (code == EBUSY) {
    problem += lines[failed].busyPath + " stayed busy for " + std::to_string(waitMs / 1000) + " s";
  } else {
    problem += std::strerror(code);
  }
  return false;
}

bool QueueForMailer(const LeagueOutbound& outbound, std::string_view absolutePath,
                    std::string& problem, int waitMs) {
  return QueueAllForMailer({outbound}, {std::string(absolutePath)}, problem, waitMs);
}
