#include "platform/text_case.h"

char UpperCased(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCased(c);
  return upper;
}
