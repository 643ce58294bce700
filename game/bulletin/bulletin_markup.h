// The pieces every bulletin form is written with: CP437 text as UTF-8,
// escaped for HTML or JSON, text lines without trailing blanks, and the
// frame of the standalone HTML page (the high-score screen's colours, no
// scripts, nothing loaded from elsewhere).
#pragma once

#include <string>
#include <string_view>

// CP437 text as UTF-8, each byte its glyph: control bytes become the PC's
// pictures, so no control character is left in the result.
std::string Utf8Text(std::string_view cp437);
std::string HtmlEscaped(std::string_view text);
// A JSON string of UTF-8 text without control characters (see Utf8Text).
std::string JsonString(std::string_view utf8);
std::string WithoutTrailingBlanks(std::string line);

// The page up to its table's body: the document's head with pageTitle, the
// heading and the table's head row of cells (already HTML).
std::string HtmlPageStart(std::string_view pageTitle, std::string_view heading,
                          std::string_view headCells);
// The rest of the page after the table's rows.
std::string HtmlPageEnd();
