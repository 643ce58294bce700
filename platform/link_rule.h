// The door's own files (DEZADU.DAT, LEAGUE.DAT and its lock, league/, the
// door log, a mailer's flow files) are opened without following a symbolic
// link that another user planted: a link on the way to one of them is
// followed only when it belongs to the door's own user or to the owner of
// the directory it stands in, the rule Linux applies in sticky directories.
// So a sysop's own link (DEZADU.DAT on shared storage) works, and a link
// that a caller or another program put into a directory it may write is a
// file that cannot be opened (EACCES). The path is walked one name at a time
// through directory descriptors, each link read and checked where it stands,
// so that a link swapped in between two opens is checked again; a link to a
// link is followed when each link on the way passes. The links of /proc (a
// process's descriptors) are the system's own and are followed as the
// system follows them.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

// Where a path leads: a directory reached by the rule (an O_PATH descriptor,
// for the *at calls; closed with the place) and the last name of the path in
// it, not yet looked at.
struct FilePlace {
  int directory = -1;
  std::string name;

  FilePlace() = default;
  ~FilePlace();
  FilePlace(FilePlace&& other) noexcept;
  FilePlace& operator=(FilePlace&& other) noexcept;
  FilePlace(const FilePlace&) = delete;
  FilePlace& operator=(const FilePlace&) = delete;
};

// Reaches the directory that holds path's last name: 0, or the error number
// (EACCES: a link of another user on the way; ENOENT, ENOTDIR as open says).
// A path that ends in "/" has the last name ".".
int FindFilePlace(std::string_view path, FilePlace& place);

// Opens the place's name with open's flags (O_NOFOLLOW, O_NONBLOCK, O_NOCTTY
// and O_CLOEXEC added), following a link there only by the rule (the place
// then moves to where the link leads), and only a regular file: the
// descriptor, or -1 with errno (EACCES: a link of another user; EINVAL: not
// a regular file; open's own error otherwise, EEXIST for any link with
// O_CREAT|O_EXCL). Without O_NONBLOCK in flags the descriptor is blocking.
int OpenRegularFileIn(FilePlace& place, int flags, unsigned mode = 0);

// FindFilePlace and OpenRegularFileIn: opens a file the door writes,
// creates or moves, as OpenRegularFile does, with the link rule.
int OpenOwnFile(std::string_view path, int flags, unsigned mode = 0);

// Opens a file whose own name must not be a link at all (a packet in a
// mailer's inbound, where the mailer's peer chooses what arrives): ELOOP for
// a link, otherwise as OpenRegularFile. The directories on the way are
// followed as the system follows them.
int OpenUnlinkedFile(std::string_view path, int flags);

// The directory at path, its last name included, reached by the rule: an
// O_PATH descriptor, or -1 with errno (ENOTDIR: not a directory).
int OpenOwnDirectory(std::string_view path);

// Whether a link may be followed from the directory it stands in: it
// belongs to the process's effective user or to the directory's owner.
bool MayFollowLink(const struct stat& link, const struct stat& directory);

// The descriptor fd when it is a regular file, with O_NONBLOCK cleared
// unless flags hold it; otherwise fd is closed and the result is -1 with
// errno EINVAL (or fstat's error).
int KeepRegularFile(int fd, int flags);
