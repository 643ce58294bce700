// The system log (syslog): the door's error lines go there as well as to its
// own log, since it needs no setting (an unreadable configuration file still
// reaches it) and it is the one channel that is never the caller's line.
// Each line is one datagram to /dev/log as the C library's syslog() sends it:
// facility user, severity error, ident "thefen" with the process id. It is
// written by hand rather than through syslog() so that it can never wait: the
// socket never blocks and the line is sent without waiting, so with no log
// daemon, a stopped one or a full queue the line is lost and the door goes on
// as before.
#pragma once

#include <string>
#include <string_view>

// Sends one error line (UTF-8 text without control bytes) as the datagram
// "<11>Mmm dd hh:mm:ss thefen[pid]: " + message.
void SystemLogError(std::string_view message);

// Tests: the socket the lines go to instead of /dev/log (empty: /dev/log);
// the path set before.
std::string SetSystemLogPathForTests(std::string_view path);
