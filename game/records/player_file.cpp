#include "game/records/player_file.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "platform/file_faults.h"
#include "platform/local_presenter.h"
#include "platform/program_end.h"
#include "serial/serial_port.h"

namespace {

// The error line of a fault that ends the door.
void LogEndingFault(int code) {
  LogError("error: " + std::string(playerFileName) +
           " fault, the door ends: " + RecordFaultText(code));
}

// A fault on the open file: it is closed (releasing the lock) and the
// program ends with the fault's code.
[[noreturn]] void PlayerFileFault(RecordFile& file, int code) {
  (void)RecordFileClose(file);
  LogEndingFault(code);
  EndWithFault(code);
}

void Check(RecordFile& file, int code) {
  if (code != 0) PlayerFileFault(file, code);
}

std::string FaultText(std::string_view what, int errorNumber) {
  return std::string(what) + " (" + ErrorText(errorNumber) + ")";
}

// A lock wait ends early when the caller's line (or the sysop's terminal
// of a local session) hangs up.
std::array<int, 2> WatchedLines() {
  return {Session().localMode ? -1 : LineInputFd(), PresenterInputFd()};
}

// Whether a lock result means the file is not to be used. A file system
// without record locks (ENOLCK) leaves the file unguarded, as it always was
// on a single machine; it does not turn callers away.
bool LockMissed(int code) {
  return code == ETIMEDOUT || code == EINTR;
}

std::string LockText(int code) {
  if (code == EINTR) return "lock not granted before the session ended";
  return "lock not granted within " + std::to_string(lockWaitMs / 1000) + " s";
}

}  // namespace

PlayerFileOpening OpenPlayerFile(RecordFile& file, bool create, std::string* why) {
  if (!RecordFileOpen(file, playerFileName)) {
    // A file that is there but cannot be opened is told apart from one that
    // cannot be created.
    const int openError = file.openError;
    if (!create || !RecordFileCreate(file, playerFileName)) {
      if (why != nullptr) {
        *why = create && IsNoSuchFile(openError) ? FaultText("cannot be created", file.openError)
                                                 : FaultText("cannot be opened", openError);
      }
      return PlayerFileOpening::cannotOpen;
    }
  }
  const int code = RecordFileLock(file, lockWaitMs, WatchedLines());
  if (!LockMissed(code)) return PlayerFileOpening::open;
  (void)RecordFileClose(file);
  if (why != nullptr) *why = LockText(code);
  return PlayerFileOpening::lockNotGranted;
}

bool LockPlayerFileShared(RecordFile& file, std::string& why) {
  const int code = RecordFileLockShared(file, lockWaitMs, WatchedLines());
  if (!LockMissed(code)) return true;
  why = LockText(code);
  return false;
}

void ClosePlayerFile(RecordFile& file) {
  const int code = RecordFileClose(file);
  if (code == 0) return;
  LogEndingFault(code);
  EndWithFault(code);
}

std::int64_t WholePlayerRecords(RecordFile& file) {
  std::int64_t bytes = 0;
  Check(file, RecordFileSize(file, bytes));
  return bytes / static_cast<std::int64_t>(playerRecordSize);
}

PlayerRecord ReadPlayerRecord(RecordFile& file, std::int64_t index) {
  PlayerRecordBytes bytes{};
  Check(file, RecordFileRead(file, index * static_cast<std::int64_t>(playerRecordSize),
                             bytes.data(), bytes.size()));
  return DecodePlayerRecord(bytes.data());
}

bool StorePlayerRecord(RecordFile& file, std::int64_t index, std::int64_t whole,
                       const PlayerRecord& record, std::string& why) {
  const auto size = static_cast<std::int64_t>(playerRecordSize);
  const PlayerRecordBytes bytes = EncodePlayerRecord(record);
  const int code = RecordFileWrite(file, index * size, bytes.data(), bytes.size());
  if (code == 0) return true;
  if (!IsLackOfSpace(code)) PlayerFileFault(file, code);
  // Did the append leave part of a record behind? Cut back to the whole
  // records, still under the lock, so that no node reads a torn record.
  if (index >= whole) Check(file, RecordFileTruncate(file, whole * size));
  why = FaultText("cannot be written", code);
  return false;
}

void StartPlayerScan(PlayerScan& scan, RecordFile& file, std::int64_t count) {
  scan.file = &file;
  scan.count = count;
  scan.next = 0;
  scan.blockStart = 0;
  scan.blockLength = 0;
}

bool NextPlayerRecord(PlayerScan& scan, PlayerRecord& record, std::int64_t& index) {
  if (scan.next >= scan.count) return false;
  // is the next record past the block read last?
  if (scan.next >= scan.blockStart + scan.blockLength) {
    scan.blockStart = scan.next;
    scan.blockLength = std::min(PlayerScan::blockRecords, scan.count - scan.next);
    const auto size = static_cast<std::int64_t>(playerRecordSize);
    Check(*scan.file, RecordFileRead(*scan.file, scan.blockStart * size, scan.block,
                                     static_cast<std::size_t>(scan.blockLength * size)));
  }
  index = scan.next++;
  record = DecodePlayerRecord(scan.block + (index - scan.blockStart) * playerRecordSize);
  return true;
}
