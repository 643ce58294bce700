#include "serial/serial_port.h"

bool keepPortOnExit = false;
bool portOpenOk = false;

namespace {
SerialBackEnd* activeLine = nullptr;
}  // namespace

void SelectBackEnd(SerialBackEnd* line) {
  activeLine = line;
}
SerialBackEnd* ActiveLine() {
  return activeLine;
}

void OpenPort(int port) {
  portOpenOk = activeLine != nullptr && activeLine->Open(port);
}

void SetLineSpeed(std::int32_t bitsPerSecond) {
  if (activeLine != nullptr && !keepPortOnExit) activeLine->SetSpeed(bitsPerSecond);
}

void SendByte(std::uint8_t byte) {
  if (activeLine != nullptr) activeLine->SendByte(byte);
}

bool ByteWaiting() {
  return activeLine != nullptr && activeLine->ByteWaiting();
}
std::uint8_t ReceiveByte() {
  return activeLine != nullptr ? activeLine->ReceiveByte() : 0;
}
void DropInput() {
  if (activeLine != nullptr) activeLine->DropInput();
}
bool CarrierPresent() {
  return activeLine != nullptr && activeLine->CarrierPresent();
}

bool KnownCarrierLost() {
  return activeLine == nullptr || activeLine->KnownCarrierLost();
}
void NoteLineQuiet(bool quiet) {
  if (activeLine != nullptr) activeLine->NoteQuiet(quiet);
}
bool LineQuiet() {
  return activeLine != nullptr && activeLine->Quiet();
}
void PutBackLineFlags() {
  if (activeLine != nullptr) activeLine->PutBackFlags();
}

void WritePendingOutput() {
  if (activeLine != nullptr) activeLine->WritePending();
}

void FlushOutput() {
  if (activeLine != nullptr) activeLine->FlushOutput();
}

void ClosePort() {
  if (activeLine != nullptr) activeLine->Close();
}

int LineInputFd() {
  return activeLine != nullptr ? activeLine->InputFd() : -1;
}
std::string LineIdentity() {
  return activeLine != nullptr ? activeLine->Identity() : std::string();
}
