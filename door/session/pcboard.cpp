// PCBOARD.SYS: one 128-byte record, in two layouts. Offsets count from 0;
// text fields are fixed width, padded with blanks or NULs; bytes not listed
// are not used.
//
// Newer layout (PCBoard 14 and 15), read as "PCBoard.Sys":
//
//   offset  bytes  field
//     11      1    graphics: "Y" colour, "N" or "7" plain
//     13      5    connection speed, decimal, blank padded
//     18      5    "Local" for a local session (the speed then counts as 0)
//     25     15    first name
//     84     25    full name; the last name follows its first blank
//    109      2    minutes left, 16-bit little-endian
//    125      1    serial port, one digit
//    127      1    flag bits; bit 1 (value 2) is a RIP terminal (PCBoard 15)
//
// Older layout (PCBoard 12), read as "PCBOARD.SYS":
//
//   offset  bytes  field
//     10      2    speed code: "12" 1200, "2?" 2400, "4?" 4800, "9?" 9600,
//                  "19" 19200, "L?" local, anything else 300
//     14     25    full name, first and last name split at a blank or NUL
//     57      1    graphics: "0" plain, anything else colour
//     72      4    A: Microsoft Binary Format single
//     76      4    B: same
//     80      4    C: same; minutes left = (B - (C - A)) / 60
//
// Microsoft Binary Format single: bytes m0 m1 m2 e. e = 0 is zero; otherwise
// bit 7 of m2 is the sign and the value is 1.f x 2^(e - 129), f being the
// 23 bits of m2 (less bit 7), m1, m0.

#include "door/session/pcboard.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "door/record/bbs_type.h"
#include "door/session/drop_file_caller.h"
#include "door/session/drop_file_text.h"
#include "platform/files.h"
#include "platform/program_end.h"

namespace {

constexpr std::size_t pcboardRecordSize = 128;

// The first record's bytes; a missing file ends the session with the
// layout's framed error.
std::string ReadPcboardRecord(std::string_view directory, std::string_view fileName,
                              std::string_view errorMessage) {
  std::string record;
  int errorNumber = 0;
  const std::string path = DropFilePathOf(directory, fileName);
  const ReadStatus status = ReadFileStart(path, pcboardRecordSize, record, errorNumber);
  EndUnlessRead(status, errorNumber, errorMessage, path);
  return record;
}

// The caller a layout's parser found; a file too short to hold a whole
// record ends the session with the layout's framed error.
DropFileCaller CallerOrEnd(const std::optional<DropFileCaller>& caller,
                           std::string_view errorMessage) {
  if (!caller) EndForMissingDropFile(errorMessage, EndReason::dropFileTooShort);
  return *caller;
}

std::uint8_t ByteAt(std::string_view record, std::size_t offset) {
  return static_cast<std::uint8_t>(record[offset]);
}

// Blanks and NULs off both ends, but never the name's last character.
std::string TrimmedName(std::string name) {
  while (name.size() > 1 && (name.front() == ' ' || name.front() == '\0')) name.erase(0, 1);
  while (name.size() > 1 && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

std::int32_t OldLayoutSpeed(char first, char second) {
  std::int32_t speed = 300;
  if (first == '1' && second == '2') speed = 1200;
  if (first == '2') speed = 2400;
  if (first == '4') speed = 4800;
  if (first == '9') speed = 9600;
  if (first == '1' && second == '9') speed = 19200;
  return speed;
}

// Minutes from the older layout's three numbers, each taken as its whole
// part: (B - (C - A)) / 60 to the nearest minute, halves away from zero.
// The count is kept to one byte, so more than 255 is 255; a negative count
// (a record with C far beyond A and B) is no minutes at all.
std::int16_t OldLayoutMinutes(std::string_view record) {
  const auto wholePart = [&record](std::size_t offset) {
    return std::trunc(MbfToDouble(reinterpret_cast<const std::uint8_t*>(record.data() + offset)));
  };
  const double a = wholePart(72);
  const double b = wholePart(76);
  const double c = wholePart(80);
  const double minutes = std::round((b - (c - a)) / 60.0);
  if (minutes > 255) return 255;
  if (minutes < 0) return 0;
  return static_cast<std::int16_t>(minutes);
}

}  // namespace

double MbfToDouble(const std::uint8_t bytes[4]) {
  const int exponent = bytes[3];
  if (exponent == 0) return 0.0;
  const std::uint32_t fraction = (static_cast<std::uint32_t>(bytes[2] & 0x7F) << 16) |
                                 (static_cast<std::uint32_t>(bytes[1]) << 8) | bytes[0];
  const double magnitude = std::ldexp(1.0 + std::ldexp(fraction, -23), exponent - 129);
  return (bytes[2] & 0x80) ? -magnitude : magnitude;
}

std::optional<DropFileCaller> ParsePcboardNew(std::string_view bytes, bool ripFlag) {
  if (bytes.size() < pcboardRecordSize) return std::nullopt;
  const std::string record(bytes.substr(0, pcboardRecordSize));
  DropFileCaller caller;

  const std::string firstName = record.substr(25, 15);
  // The last name follows the full name's first blank. The blanks PCBoard
  // pads the field with are not part of the name: a caller with a name of
  // one word gets that word as the last name, not a blank.
  const std::string fullName = record.substr(84, 25);
  const std::size_t nameEnd = fullName.find_last_not_of(std::string(" \0", 2));
  const std::size_t blank =
      nameEnd == std::string::npos ? std::string::npos : fullName.substr(0, nameEnd).find(' ');
  const std::string lastName = blank == std::string::npos ? fullName : fullName.substr(blank + 1);

  std::uint8_t port = NumberAs<std::uint8_t>(record.substr(125, 1));
  std::string speedText = record.substr(13, 5);
  speedText.erase(speedText.find_last_not_of(' ') + 1);
  std::int32_t speed = CountAs<std::int32_t>(speedText);
  if (record.compare(18, 5, "Local") == 0) speed = 0;
  if (speed == 0) port = 0;

  // Level 1 plain, 3 colour, 5 RIP; a graphics flag PCBoard never writes
  // counts as plain.
  int levelValue = record[11] == 'Y' ? 2 : 0;
  if (ripFlag && (ByteAt(record, 127) & 0x02) != 0) levelValue = 4;

  caller.minutesLeft = static_cast<std::int16_t>(ByteAt(record, 109) | (ByteAt(record, 110) << 8));
  caller.firstName = UpperCased(TrimmedName(firstName));
  caller.lastName = UpperCased(TrimmedName(lastName));
  caller.commPort = port;
  caller.baud = speed;
  caller.graphicsLevel = static_cast<std::uint8_t>(levelValue + 1);
  caller.securityLevel = 50;
  caller.local = speed == 0 || port == 0;
  return caller;
}

std::optional<DropFileCaller> ParsePcboardOld(std::string_view bytes) {
  if (bytes.size() < pcboardRecordSize) return std::nullopt;
  const std::string record(bytes.substr(0, pcboardRecordSize));
  DropFileCaller caller;

  // The name splits at its first blank or NUL; blanks and NULs after it are
  // padding or inner blanks of the last name, and are dropped.
  const std::string fullName = record.substr(14, 25);
  const std::size_t split = fullName.find_first_of(std::string(" \0", 2));
  const std::string firstName = fullName.substr(0, split);
  std::string lastName;
  if (split != std::string::npos) {
    for (char c : fullName.substr(split + 1)) {
      if (c != ' ' && c != '\0') lastName += c;
    }
  }
  caller.firstName = UpperCased(firstName);
  caller.lastName = UpperCased(lastName);

  caller.baud = OldLayoutSpeed(record[10], record[11]);
  caller.local = record[10] == 'L';
  caller.graphicsLevel = record[57] == '0' ? 1 : 3;
  caller.minutesLeft = OldLayoutMinutes(record);
  return caller;
}

DropFileCaller ReadPcboardNew(const DropFileSource& source) {
  constexpr std::string_view errorMessage = "... Unable to open pcboard.sys file...";
  // Only PCBoard 15 writes the RIP flag.
  const bool ripFlag = source.configuration.bbsType == CodeOf(BbsType::pcboard15);
  const std::string record =
      ReadPcboardRecord(source.configuration.dropFilePath.View(), "PCBoard.Sys", errorMessage);
  return CallerOrEnd(ParsePcboardNew(record, ripFlag), errorMessage);
}

DropFileCaller ReadPcboardOld(const DropFileSource& source) {
  constexpr std::string_view errorMessage = "Can't read system file PCBOARD.SYS";
  const std::string record =
      ReadPcboardRecord(source.configuration.dropFilePath.View(), "PCBOARD.SYS", errorMessage);
  return CallerOrEnd(ParsePcboardOld(record), errorMessage);
}
