#include "game/bulletin/bulletin_markup.h"

#include <cstdint>

#include "platform/cp437.h"

std::string Utf8Text(std::string_view cp437) {
  std::string out;
  for (char c : cp437) out += Cp437ToUtf8(static_cast<std::uint8_t>(c));
  return out;
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string WithoutTrailingBlanks(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string HtmlPageStart(std::string_view pageTitle, std::string_view heading,
                          std::string_view headCells) {
  // The high-score screen's colours: yellow title, light green heads between
  // dark grey lines, light grey rows, all on black.
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      std::string(pageTitle) +
      "</title>\n"
      "<style>\n"
      "body { background: #000; color: #aaa; font-family: monospace; margin: 2em; }\n"
      "h1 { color: #ff5; font-size: 1.3em; font-weight: normal; white-space: pre; }\n"
      "table { border-collapse: collapse; }\n"
      "th { color: #5f5; font-weight: normal; text-align: left; border-top: 1px solid #555;"
      " border-bottom: 1px solid #555; }\n"
      "th, td { padding: 0.2em 1.5em 0.2em 0; }\n"
      "td { white-space: pre; }\n"
      ".number { text-align: right; }\n"
      ".empty { color: #555; }\n"
      "</style>\n"
      "</head>\n"
      "<body>\n";
  out += "<h1>" + std::string(heading) + "</h1>\n";
  out += "<table>\n<thead><tr>" + std::string(headCells) + "</tr></thead>\n<tbody>\n";
  return out;
}

std::string HtmlPageEnd() {
  return "</tbody>\n"
         "</table>\n"
         "</body>\n"
         "</html>\n";
}
