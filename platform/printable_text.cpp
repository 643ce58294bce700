#include "platform/printable_text.h"

bool IsPrintableByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte != 0x7F;
}

std::string PrintableText(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) {
    if (!IsPrintableByte(c)) c = '?';
  }
  return printable;
}
