// What the drop-file readers share: opening a drop file in the drop-file
// directory (a missing file ends the session with the format's framed
// error), lines by number with missing lines read as empty, numbers cut to
// a member's width, and the split of one name line into first and last name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/record/door_log.h"
#include "door/session/member_number.h"
#include "platform/files.h"
#include "platform/session_end.h"
#include "platform/text_case.h"

// The path of a drop file: the drop-file directory (empty, or ending in "/")
// followed by its fixed name.
std::string DropFilePathOf(std::string_view directory, std::string_view fileName);

// Ends the session because the drop file could not be had: the framed error
// with the format's message on the local console (the error line gets
// logDetail too), then the session's end for reason with exit code 0.
[[noreturn]] void EndForMissingDropFile(std::string_view message, EndReason reason,
                                        const LogText& logDetail = {});

// Ends the session unless the read of the drop file at path went through: a
// file that is missing or cannot be opened (not a regular file, not
// readable) gives the format's framed error, with the path and why in the
// error line; a read fault an error line and the error number as exit code;
// and a hang-up during the read the carrier-loss ending.
void EndUnlessRead(ReadStatus status, int errorNumber, std::string_view errorMessage,
                   std::string_view path);

// Reads the lines of the drop file fileName in the drop-file directory. A
// file that cannot be opened ends the session with the framed errorMessage;
// a read fault inside the file ends the program with its error number.
std::vector<std::string> ReadDropFileLines(std::string_view directory, std::string_view fileName,
                                           std::string_view errorMessage);

// Line number (counted from 1) of a drop file; empty past the last line.
std::string_view LineAt(const std::vector<std::string>& lines, int number);

// The name split: the characters before the first space are the first name;
// after it every character but a space goes to the last name, so the inner
// spaces of a last name of several words are dropped.
struct NameParts {
  std::string first;
  std::string last;
};
NameParts SplitName(std::string_view text);
