#include "door/terminal/key_input.h"

#include <cstdint>
#include <optional>
#include <string>

#include "door/record/door_session.h"
#include "door/terminal/carrier.h"
#include "door/terminal/charset_probe.h"
#include "door/terminal/guards.h"
#include "door/terminal/multitasker.h"
#include "door/terminal/sysop_controls.h"
#include "door/terminal/wait_sink.h"
#include "platform/clock.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"
#include "platform/waiting.h"
#include "serial/serial_port.h"

namespace {

// Arrows recognised during the current read, from either side.
struct ArrowFlags {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
};
ArrowFlags arrows;

// The bound of LimitCallerInput.
struct CallerInputLimit {
  bool active = false;
  int left = 0;  // bytes the caller may still send
};
CallerInputLimit callerLimit;

// The caller's bytes read before the game asked for keys (typed while the
// charset probe waited for its answer), read again first, in order.
std::string heldCallerBytes;

bool CallerByteWaiting() {
  return !heldCallerBytes.empty() || ByteWaiting();
}

std::uint8_t NextCallerByte() {
  if (heldCallerBytes.empty()) return ReceiveByte();
  const auto byte = static_cast<std::uint8_t>(heldCallerBytes.front());
  heldCallerBytes.erase(0, 1);
  return byte;
}

bool CallerBytesAllowed() {
  return !callerLimit.active || callerLimit.left > 0;
}
// The bound is reached: a read that would wait returns no key instead.
bool CallerLimitReached() {
  return callerLimit.active && callerLimit.left <= 0;
}

// Ctrl-N is read as Ctrl-A, and neither reaches the game.
constexpr std::uint8_t ctrlA = 1;
constexpr std::uint8_t ctrlN = 14;

// The arrows live for one read; a bound on the caller's input outlives it.
void ClearArrows() {
  arrows = ArrowFlags{};
}

// The arrow code for a recognised arrow, tested up, down, right, left.
void MapArrow(std::uint8_t& key) {
  if (arrows.up) key = keyCode::up;
  if (arrows.down) key = keyCode::down;
  if (arrows.right) key = keyCode::right;
  if (arrows.left) key = keyCode::left;
}

// Input waiting on either side; unlike KeyWaiting it leaves lastKeyRemote
// alone.
bool InputWaiting() {
  return (!Session().localMode && CallerBytesAllowed() && CallerByteWaiting()) || LocalKeyPressed();
}

// The block of an empty pass: until input arrives or the next whole second
// since entry, so the status clock and the idle check keep their pace.
void BlockUntilNextSecond() {
  int ms = MsToNextSecond();
  if (ms > 1000) ms = 1000;
  if (ms < 10) ms = 10;
  WaitForKeyOrTimeout(ms);
}

}  // namespace

void ResetKeyInput() {
  arrows = ArrowFlags{};
  callerLimit = CallerInputLimit{};
  heldCallerBytes.clear();
}

void LimitCallerInput(int bytes) {
  callerLimit.active = true;
  callerLimit.left = bytes;
}

void EndCallerInputLimit() {
  const bool reached = CallerLimitReached();
  callerLimit = CallerInputLimit{};
  if (reached && !Session().localMode) {
    heldCallerBytes.clear();
    DropInput();
  }
}

bool KeyWaiting() {
  // The round polls keys without ever waiting for one, so a local session
  // whose terminal hung up is noticed here too.
  if (Session().localMode && HangupSignalled()) HandleCarrierLoss();
  bool answer = false;
  if (!Session().localMode) {
    answer = CallerBytesAllowed() && CallerByteWaiting();
    WritableSession().lastKeyRemote = true;
  }
  if (!answer) {
    answer = LocalKeyPressed();
    WritableSession().lastKeyRemote = false;
  }
  return answer;
}

bool ReadRemoteByte(std::uint8_t& byte) {
  if (!CallerBytesAllowed() || !CallerByteWaiting()) return false;
  byte = NextCallerByte();
  if (callerLimit.active) --callerLimit.left;
  return true;
}

std::uint8_t ReadLocalKey() {
  ClearArrows();
  std::uint8_t k = LocalNextCode();
  // An ordinary key, control keys such as 13, 8 and 27 included.
  if (k != extendedKeyCode) return k;
  if (LocalKeyPressed()) k = LocalNextCode();
  switch (k) {
    case scanCode::up:
      arrows.up = true;
      break;
    case scanCode::left:
      arrows.left = true;
      break;
    case scanCode::right:
      arrows.right = true;
      break;
    case scanCode::down:
      arrows.down = true;
      break;
    default:
      break;
  }
  if (k >= scanCode::f1 && k <= scanCode::f10) {
    // The sysop's keys never reach the game; F2 leaves afterChat once its
    // chat ends. The chat reads its keys through ReadKey, handed over here,
    // and waits for them: a frame's bound does not hold inside it.
    const CallerInputLimit limit = callerLimit;
    callerLimit = CallerInputLimit{};
    SysopKey(WaitSink(), k, k - scanCode::f1 + 1, ReadKey);
    callerLimit = limit;
    return k;
  }
  return 0;
}

std::uint8_t WaitKey() {
  const DoorSession& s = Session();
  const std::int16_t waitStart = MinutesRemaining();

  // Waiting phase: the guards run once a second until a key is there. Keys
  // typed ahead are read without a wait, so a termination is looked for on
  // every pass too.
  if (!s.chatActive) {
    for (;;) {
      EndIfTerminationRequested();
      CheckCarrier();
      CheckIdle(WaitSink(), waitStart);
      if (!s.localMode) RefreshStatusLine(WaitSink());
      if (KeyWaiting()) break;
      if (CallerLimitReached()) return 0;
      BlockUntilNextSecond();
    }
  }

  // Poll phase: read until a key for the game turns up.
  WritableSession().pollCount = 0;
  std::uint8_t key = 0;
  WritableSession().lastKeyRemote = false;
  while (key == 0) {
    std::uint8_t k = 0;
    EndIfTerminationRequested();
    CheckCarrier();
    if (!s.localMode) {
      std::uint8_t byte = 0;
      if (ReadRemoteByte(byte)) {
        k = byte;
        WritableSession().lastKeyRemote = true;
      }
    }
    // A caller's byte read in this pass is kept; a local key waiting too is
    // read on the next pass, so neither side loses a key.
    if (k == 0 && LocalKeyPressed()) {
      k = ReadLocalKey();
      WritableSession().lastKeyRemote = false;
    }
    if (k != 0) {
      key = k;
    } else if (s.pollCount % 100 == 99) {
      GiveTimeSlice();
    }
    WritableSession().pollCount = static_cast<std::int16_t>(s.pollCount + 1);
    if (s.configuration.statusUpdates) {
      if (s.pollCount == 1) {
        RefreshStatusLine(WaitSink());
      } else if (s.pollCount > 1000) {
        WritableSession().pollCount = 0;
      }
    }
    MapArrow(key);
    if (key == 0 && !InputWaiting()) {
      if (CallerLimitReached()) return 0;
      BlockUntilNextSecond();
      // The clock and the time limit go on while a sysop key (or a chat)
      // keeps this phase waiting.
      if (s.configuration.statusUpdates) RefreshStatusLine(WaitSink());
    }
  }
  return key;
}

std::uint8_t ReadKey() {
  ClearArrows();
  std::uint8_t key = 0;
  do {
    do {
      key = 0;
      if (Session().heldKey != 0) {
        // The byte after a lone ESC, returned as it came.
        key = Session().heldKey;
        WritableSession().heldKey = 0;
        continue;
      }
      std::uint8_t k = WaitKey();
      // No key within the caller's bound: none at all, without a wait.
      if (k == 0) return 0;
      if (k == ctrlN) k = ctrlA;
      if (k == keyCode::escape && KeyWaiting()) {
        const std::uint8_t k2 = WaitKey();
        if (k2 == '[') {
          switch (WaitKey()) {
            case 'A':
              arrows.up = true;
              break;
            case 'B':
              arrows.down = true;
              break;
            case 'C':
              arrows.right = true;
              break;
            case 'D':
              arrows.left = true;
              break;
            default:
              // An unknown sequence yields no key.
              break;
          }
        } else {
          key = keyCode::escape;
          WritableSession().heldKey = k2;
        }
      } else {
        key = k;
      }
      MapArrow(key);
    } while (key == 0);
  } while (key == ctrlA);
  return key;
}

std::optional<CursorReport> ReadProbeReply(std::int64_t deadlineMs) {
  ProbeReplyScan scan;
  std::string keys;
  for (;;) {
    // A hang-up or the shutdown ends the wait at once, as every wait.
    EndIfTerminationRequested();
    CheckCarrier();
    while (!scan.report && ByteWaiting()) {
      const char byte = static_cast<char>(ReceiveByte());
      ScanProbeReply(scan, std::string_view(&byte, 1), keys);
    }
    if (scan.report) break;
    const std::int64_t left = deadlineMs - TheClock().MonotonicMs();
    if (left <= 0) break;
    // The sysop's keys stay queued for the menu; the wait for the line
    // then sleeps in short steps rather than returning at once.
    if (LocalKeyPressed()) {
      DoorPause(static_cast<int>(left < 10 ? left : 10));
    } else {
      WaitForKeyOrTimeout(static_cast<int>(left));
    }
  }
  if (!scan.report) EndProbeReply(scan, keys);
  heldCallerBytes += keys;
  return scan.report;
}
