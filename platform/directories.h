// Directories the door keeps files in and takes files from: making one,
// listing one (with what kind of file each name is, so that a FIFO or a
// directory is never opened), moving a file into one without replacing
// what is there, and a path's absolute form for programs that run
// elsewhere (a mailer).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// 0 when path is a directory afterwards (made now or there already), else
// the error number (EEXIST: something else has that name).
int MakeDirectory(std::string_view path);

struct DirectoryEntry {
  std::string name;
  bool regular = false;  // a regular file, or a link to one
};
// The entries of a directory but "." and "..", sorted by name: 0 or the
// error number.
int ListDirectory(std::string_view path, std::vector<DirectoryEntry>& entries);

// Moves the file at path into directory under its own name, or, when that
// name is taken, with ".1", ".2" ... put before its extension; by rename, or
// by copy and unlink when the directory is on another file system. 0 with
// movedTo set, or the error number with the file left where it was.
int MoveIntoDirectory(std::string_view path, std::string_view directory, std::string& movedTo);

// A second name for the file at path (a hard link; a copy where the file
// system has no links or to is on another one), never replacing what is at
// to: 0 or the error number (EEXIST: to is taken), nothing left at to.
int LinkOrCopyFile(std::string_view path, std::string_view to);

// Removes the file at path: 0 or the error number.
int RemoveFile(std::string_view path);

// path made absolute against the current directory (not resolved further);
// empty when the current directory cannot be found.
std::string AbsolutePath(std::string_view path);
