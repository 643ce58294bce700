// The serial component: the caller's line as the door layer uses it, over
// the selected back end. Start-up selects a back end, opens the port and
// sets its speed; the output and input operations go through it; shutdown
// drains and closes it.
#pragma once

#include <cstdint>
#include <string>

#include "serial/serial_back_end.h"

// Settings of the component itself.
extern bool keepPortOnExit;  // XFOSSIL: the line was set up by the BBS; left alone at exit
extern bool portOpenOk;      // the last OpenPort succeeded

// Back-end selection. The select operations return the identity text shown
// locally at start-up.
std::string SelectFossil();  // standard input and output (FOSSIL, XFOSSIL, STDIO)
// The serial device at devicePath (see ComDevicePath), keeping its own rate.
std::string SelectDigiBoard(const std::string& devicePath);
// The serial device at devicePath (the default line).
void SelectInternalUart(const std::string& devicePath);
void SelectTelnetSocket(int fd);  // an inherited connected socket (DOOR32.SYS comm type 2)
// Connects to host:port and selects the telnet back end on the connection;
// the open fails when the connection cannot be made.
void SelectConnectBack(const std::string& hostAndPort);
// True when fd is an open, connected socket (a DOOR32.SYS handle worth using).
bool IsConnectedSocket(int fd);
// Tests: any back end, LoopbackLine among them. The component does not own it.
void SelectBackEnd(SerialBackEnd* line);
// The back end in use, nullptr before one is selected.
SerialBackEnd* ActiveLine();

void OpenPort(int port);  // sets portOpenOk
void SetLineSpeed(std::int32_t bitsPerSecond);
void SendByte(std::uint8_t byte);
bool ByteWaiting();
std::uint8_t ReceiveByte();
void DropInput();
// Asks the line (a system call or two); KnownCarrierLost asks nothing.
bool CarrierPresent();
bool KnownCarrierLost();
// What the last wait found on the line (see SerialBackEnd::NoteQuiet).
void NoteLineQuiet(bool quiet);
bool LineQuiet();
// The line's descriptors as the BBS handed them over (see SerialBackEnd).
void PutBackLineFlags();
void WritePendingOutput();
void FlushOutput();
void ClosePort();
int LineInputFd();
std::string LineIdentity();
