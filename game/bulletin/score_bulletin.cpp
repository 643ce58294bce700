#include "game/bulletin/score_bulletin.h"

#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>

#include "door/session/drop_file_text.h"
#include "game/bulletin/bulletin_forms.h"
#include "game/bulletin/league_bulletin.h"
#include "game/league/league_file.h"
#include "game/league/league_table.h"
#include "game/records/bulletin_table.h"
#include "game/records/player_file.h"
#include "platform/file_output.h"
#include "platform/files.h"

namespace {

constexpr int usageFault = 2;
constexpr int fileFault = 1;
constexpr std::string_view usage = "usage: thefen --scores ansi|text|html|json [FILE] [--league]";

int Fault(int code, const std::string& line) {
  std::cerr << "thefen: " << line << '\n';
  return code;
}

}  // namespace

int RunScoreBulletin(const CommandLine& commandLine) {
  // --scores FORM [FILE] or --scores=FORM [FILE], and --league anywhere for
  // the league's standings; a bare word besides those is one too many.
  const std::vector<std::string>& words = commandLine.commandValues;
  const bool league = commandLine.leagueWanted;
  if (words.empty()) return Fault(usageFault, "--scores needs a form; " + std::string(usage));
  if (words.size() > 2 || !commandLine.bareWords.empty()) {
    return Fault(usageFault, "--scores takes a form and at most one file; " + std::string(usage));
  }
  const std::optional<BulletinForm> form = BulletinFormNamed(words[0]);
  if (!form) {
    return Fault(usageFault, "unknown bulletin form \"" + words[0] + "\"; " + std::string(usage));
  }
  const std::string target = words.size() == 2 ? words[1] : "-";
  // A bulletin renamed over the record file would lose every player's
  // record, over the league file the league's standings.
  for (std::string_view kept : {playerFileName, leagueFileName}) {
    if (target != "-" && SameFile(target, FindFile(kept))) {
      return Fault(usageFault, "will not write the bulletin over " + std::string(kept));
    }
  }

  std::string document;
  std::string problem;
  if (league) {
    LeagueTable table;
    if (!LoadLeagueTable(table, problem)) {
      return Fault(fileFault, "cannot read the league standings: " + problem);
    }
    document = LeagueBulletinDocument(*form, table);
  } else {
    TopScoreTable table;
    if (!LoadBulletinTable(table, problem)) return Fault(fileFault, "cannot read " + problem);
    document = BulletinDocument(*form, table);
  }

  if (target == "-") {
    if (const int code = WriteStandardOutput(document); code != 0) {
      return Fault(fileFault, std::string("cannot write standard output: ") + std::strerror(code));
    }
    return 0;
  }
  if (const int code = ReplaceFileContents(target, document); code != 0) {
    return Fault(fileFault, "cannot write " + target + ": " + std::strerror(code));
  }
  return 0;
}
