// Directories the door keeps files in and takes files from: making one,
// listing one (with what kind of file each name is, so that a FIFO, a
// directory or a link is never opened), moving a file into one without
// replacing what is there, and a path's absolute form for programs that run
// elsewhere (a mailer). The door's own directories and the files it makes
// in them are reached by the link rule (link_rule.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// 0 when path is a directory afterwards (made now, which made says when
// given, or there already), else the error number (EEXIST: something else
// has that name).
int MakeDirectory(std::string_view path, bool* made = nullptr);
// Removes the directory at path when it is empty: 0 or the error number.
int RemoveEmptyDirectory(std::string_view path);

struct DirectoryEntry {
  std::string name;
  bool regular = false;  // a regular file (a link is never followed)
  bool link = false;     // a symbolic link
};
// The entries of a directory but "." and "..", sorted by name: 0 or the
// error number.
int ListDirectory(std::string_view path, std::vector<DirectoryEntry>& entries);

// Moves the file at path into directory under its own name, or, when that
// name is taken, with ".1", ".2" ... put before its extension; by rename, or
// by copy and unlink when the directory is on another file system (the copy
// readable by no more users than the file, and never made through a link at
// path: ELOOP). 0 with movedTo set, or the error number with the file left
// where it was.
int MoveIntoDirectory(std::string_view path, std::string_view directory, std::string& movedTo);

// A second name for the regular file at path (a hard link; a copy where the
// file system has no links or to is on another one), never replacing what
// is at to: 0 or the error number (EEXIST: to is taken; EINVAL: path is not
// a regular file, a link say), nothing left at to.
int LinkOrCopyFile(std::string_view path, std::string_view to);

// Removes the file at path: 0 or the error number.
int RemoveFile(std::string_view path);

// path made absolute against the current directory (not resolved further);
// empty when the current directory cannot be found.
std::string AbsolutePath(std::string_view path);
