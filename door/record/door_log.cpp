#include "door/record/door_log.h"

#include <cstdio>
#include <string>

#include "door/record/door_session.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/system_log.h"

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  out += "\\x";
  out += hexDigits[byte >> 4];
  out += hexDigits[byte & 0x0F];
}

// An ASCII byte: a control byte escaped, a backslash doubled, the rest as it is.
void AppendAscii(std::string& out, unsigned char byte) {
  if (byte == '\\') {
    out += "\\\\";
  } else if (byte < 0x20 || byte == 0x7F) {
    AppendEscaped(out, byte);
  } else {
    out += static_cast<char>(byte);
  }
}

// The length of the UTF-8 sequence at text[at] when it is one whole
// character of U+00A0 and above in its shortest form (no surrogate, at most
// U+10FFFF); 0 when it is anything else, a C1 control included.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // 0x80..0xC1 cannot start a shortest form, 0xF5 and up nothing at all.
  if (lead < 0xC2 || lead > 0xF4) return 0;
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + length > text.size()) return 0;
  char32_t character = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    character = (character << 6) | (next & 0x3F);
  }
  static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < shortest[length] || character > 0x10FFFF) return 0;
  if (character >= 0xD800 && character <= 0xDFFF) return 0;
  return character >= 0xA0 ? length : 0;
}

// "node N CALLER: event", the line after its date and time.
std::string LineBody(const LogText& event) {
  const DoorSession& session = Session();
  std::string caller = session.callerFirstName.Str();
  if (!session.callerLastName.Empty()) {
    caller += ' ';
    caller += session.callerLastName.View();
  }
  std::string body = "node " + std::to_string(session.nodeNumber) + " ";
  body += caller.empty() ? "(no caller yet)" : LogText(caller).Utf8();
  body += ": ";
  body += event.Utf8();
  return body;
}

}  // namespace

LogText::LogText(std::string_view cp437) {
  utf8_.reserve(cp437.size());
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      AppendAscii(utf8_, byte);
    } else {
      utf8_ += Cp437ToUtf8(byte);
    }
  }
}

LogText LogText::FileName(std::string_view name) {
  LogText text;
  for (std::size_t at = 0; at < name.size();) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x80) {
      AppendAscii(text.utf8_, byte);
      ++at;
    } else if (const std::size_t length = CharacterLength(name, at); length > 0) {
      text.utf8_ += name.substr(at, length);
      at += length;
    } else {
      AppendEscaped(text.utf8_, byte);
      ++at;
    }
  }
  return text;
}

std::string EscapedForLog(std::string_view text) {
  return LogText(text).Utf8();
}

void LogEvent(const LogText& event) {
  const std::string& logFile = Session().configuration.logFilePath;
  if (logFile.empty()) return;
  const CalendarDate date = TheClock().Today();
  const TimeOfDay time = TheClock().Now();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", date.year, date.month,
                date.day, time.hour, time.minute, time.second);
  const std::string line = stamp + LineBody(event) + "\n";
  // A log that cannot be written never stops or changes a session.
  (void)AppendToFile(logFile, line);
}

void LogError(const LogText& event) {
  LogEvent(event);
  SystemLogError(LineBody(event));
}
