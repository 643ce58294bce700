#include "game/bulletin/league_bulletin.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "door/terminal/output.h"
#include "door/terminal/string_sink.h"
#include "game/bulletin/bulletin_markup.h"
#include "game/league/league_page.h"
#include "game/screen/text_format.h"
#include "platform/colours.h"

namespace {

// The rows the table holds (entryCount is never trusted past the array).
int RowCount(const LeagueTable& table) {
  return std::clamp(table.entryCount, 0, leagueTableRows);
}

const LeagueRow& Row(const LeagueTable& table, int i) {
  return table.rows[static_cast<std::size_t>(i)];
}

}  // namespace

std::string LeagueBulletinDocument(BulletinForm form, const LeagueTable& table) {
  switch (form) {
    case BulletinForm::ansi:
      return AnsiLeagueBulletin(table);
    case BulletinForm::text:
      return TextLeagueBulletin(table);
    case BulletinForm::html:
      return HtmlLeagueBulletin(table);
    case BulletinForm::json:
      return JsonLeagueBulletin(table);
  }
  return {};
}

std::string AnsiLeagueBulletin(const LeagueTable& table) {
  StringSink out;
  // No caller is looking, so no entry is the caller's.
  DrawLeagueTable(out, table, std::nullopt);
  SetColours(out, colour::lightGrey, colour::black);
  MoveCursor(out, 1, 17);
  return out.bytes;
}

std::string TextLeagueBulletin(const LeagueTable& table) {
  const int count = RowCount(table);
  std::size_t nameWidth = 4;   // "Name"
  std::size_t bbsWidth = 3;    // "BBS"
  std::size_t scoreWidth = 5;  // "Score"
  for (int i = 0; i < count; ++i) {
    nameWidth = std::max(nameWidth, Row(table, i).name.size());
    bbsWidth = std::max(bbsWidth, Row(table, i).bbsName.size());
    scoreWidth = std::max(scoreWidth, NumberText(Row(table, i).score).size());
  }
  auto line = [&](std::string_view rank, std::string_view name, std::string_view bbs,
                  std::string_view score, std::string_view date) {
    return WithoutTrailingBlanks(PadLeft(rank, 4) + "  " + PadRight(name, nameWidth) + "  " +
                                 PadRight(bbs, bbsWidth) + "  " + PadLeft(score, scoreWidth) +
                                 "  " + std::string(date)) +
           "\r\n";
  };
  std::string out = std::string(leagueTitle) + "\r\n\r\n";
  out += line("Rank", "Name", "BBS", "Score", "Date");
  out += line("----", std::string(nameWidth, '-'), std::string(bbsWidth, '-'),
              std::string(scoreWidth, '-'), std::string(10, '-'));
  for (int i = 0; i < count; ++i) {
    const LeagueRow& row = Row(table, i);
    out += line(NumberText(i + 1), row.name, row.bbsName, NumberText(row.score), row.date);
  }
  if (count == 0) out += std::string(noLeagueStandings) + "\r\n";
  return out;
}

std::string HtmlLeagueBulletin(const LeagueTable& table) {
  const int count = RowCount(table);
  std::string out = HtmlPageStart("The Fen - League Standings", leagueTitle,
                                  "<th class=\"number\">Rank</th><th>Name</th><th>BBS</th>"
                                  "<th class=\"number\">Score</th><th>Date</th>");
  for (int i = 0; i < count; ++i) {
    const LeagueRow& row = Row(table, i);
    out += "<tr><td class=\"number\">" + NumberText(i + 1) + "</td><td>" +
           HtmlEscaped(Utf8Text(row.name)) + "</td><td>" + HtmlEscaped(Utf8Text(row.bbsName)) +
           "</td><td class=\"number\">" + NumberText(row.score) + "</td><td>" +
           HtmlEscaped(Utf8Text(row.date)) + "</td></tr>\n";
  }
  if (count == 0) {
    out +=
        "<tr><td class=\"empty\" colspan=\"5\">" + std::string(noLeagueStandings) + "</td></tr>\n";
  }
  return out + HtmlPageEnd();
}

std::string JsonLeagueBulletin(const LeagueTable& table) {
  const int count = RowCount(table);
  if (count == 0) return "[]\n";
  std::string out = "[\n";
  for (int i = 0; i < count; ++i) {
    const LeagueRow& row = Row(table, i);
    out += "  {\"rank\": " + NumberText(i + 1) + ", \"name\": " + JsonString(Utf8Text(row.name)) +
           ", \"bbs\": " + JsonString(Utf8Text(row.bbsName)) +
           ", \"score\": " + NumberText(row.score) +
           ", \"date\": " + JsonString(Utf8Text(row.date)) + "}";
    out += i + 1 < count ? ",\n" : "\n";
  }
  return out + "]\n";
}
