#include "game/bulletin/bulletin_forms.h"

#include <algorithm>

#include "door/terminal/output.h"
#include "door/terminal/string_sink.h"
#include "game/bulletin/bulletin_markup.h"
#include "game/records/high_scores.h"
#include "game/screen/text_format.h"
#include "platform/colours.h"
#include "platform/cp437.h"

namespace {

struct NamedForm {
  std::string_view name;
  BulletinForm form;
};

constexpr NamedForm namedForms[] = {
    {"ansi", BulletinForm::ansi},
    {"text", BulletinForm::text},
    {"html", BulletinForm::html},
    {"json", BulletinForm::json},
};

char LowerLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerLetter(x) == LowerLetter(y);
         });
}

}  // namespace

std::optional<BulletinForm> BulletinFormNamed(std::string_view name) {
  for (const NamedForm& named : namedForms) {
    if (SameWord(name, named.name)) return named.form;
  }
  return std::nullopt;
}

std::string BulletinDocument(BulletinForm form, const TopScoreTable& table) {
  switch (form) {
    case BulletinForm::ansi:
      return AnsiBulletin(table);
    case BulletinForm::text:
      return TextBulletin(table);
    case BulletinForm::html:
      return HtmlBulletin(table);
    case BulletinForm::json:
      return JsonBulletin(table);
  }
  return {};
}

std::string AnsiBulletin(const TopScoreTable& table) {
  StringSink out;
  // No caller is looking, so no row is the caller's.
  DrawHighScoreTable(out, table, std::nullopt);
  SetColours(out, colour::lightGrey, colour::black);
  MoveCursor(out, 1, 12);
  return out.bytes;
}

std::string TextBulletin(const TopScoreTable& table) {
  std::size_t nameWidth = 4;  // "Name"
  for (int i = 1; i <= table.entryCount; ++i) {
    nameWidth = std::max<std::size_t>(nameWidth, table.entryNames[i].length);
  }
  auto row = [nameWidth](std::string_view rank, std::string_view name, std::string_view score,
                         std::string_view date) {
    return WithoutTrailingBlanks(PadLeft(rank, 4) + "  " + PadRight(name, nameWidth) + "  " +
                                 PadLeft(score, 10) + "  " + std::string(date)) +
           "\r\n";
  };
  std::string out = std::string(highScoresTitle) + "\r\n\r\n";
  out += row("Rank", "Name", "Best Score", "Date");
  out += row("----", std::string(nameWidth, '-'), std::string(10, '-'), std::string(10, '-'));
  for (int i = 1; i <= table.entryCount; ++i) {
    out += row(NumberText(i), table.entryNames[i].View(), NumberText(table.entryScores[i]),
               table.entryDates[i].View());
  }
  if (table.entryCount == 0) out += std::string(noScores) + "\r\n";
  return out;
}

std::string HtmlBulletin(const TopScoreTable& table) {
  std::string out = HtmlPageStart("The Fen - High Scores", highScoresTitle,
                                  "<th class=\"number\">Rank</th><th>Name</th>"
                                  "<th class=\"number\">Best Score</th><th>Date</th>");
  for (int i = 1; i <= table.entryCount; ++i) {
    out += "<tr><td class=\"number\">" + NumberText(i) + "</td><td>" +
           HtmlEscaped(Utf8Text(table.entryNames[i].View())) + "</td><td class=\"number\">" +
           NumberText(table.entryScores[i]) + "</td><td>" +
           HtmlEscaped(Utf8Text(table.entryDates[i].View())) + "</td></tr>\n";
  }
  if (table.entryCount == 0) {
    out += "<tr><td class=\"empty\" colspan=\"4\">" + std::string(noScores) + "</td></tr>\n";
  }
  return out + HtmlPageEnd();
}

std::string JsonBulletin(const TopScoreTable& table) {
  if (table.entryCount == 0) return "[]\n";
  std::string out = "[\n";
  for (int i = 1; i <= table.entryCount; ++i) {
    out += "  {\"rank\": " + NumberText(i) +
           ", \"name\": " + JsonString(Utf8Text(table.entryNames[i].View())) +
           ", \"score\": " + NumberText(table.entryScores[i]) +
           ", \"date\": " + JsonString(Utf8Text(table.entryDates[i].View())) + "}";
    out += i < table.entryCount ? ",\n" : "\n";
  }
  return out + "]\n";
}
