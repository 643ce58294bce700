#include "door/terminal/key_input.h"

#include <algorithm>

#include "door/terminal/carrier.h"
#include "door/terminal/guards.h"
#include "door/terminal/multitasker.h"
#include "platform/ending_mask.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"
#include "platform/waiting.h"
#include "serial/serial_port.h"

namespace {

bool CallerBytesAllowed(const CallerInputLimit& limit) {
  return !limit.active || limit.left > 0;
}

// The bound is reached: a read that would wait returns no key instead.
bool CallerLimitReached(const CallerInputLimit& limit) {
  return limit.active && limit.left <= 0;
}

void Queue(std::deque<Decoded>& queue, const DecodedKeys& keys) {
  for (std::size_t i = 0; i < keys.count; ++i) queue.push_back(keys.keys[i]);
}

// Reads the caller's bytes into the caller's decoder until a key is decoded
// (all that is waiting while a cursor report is wanted), the bound is used
// up or the line has nothing more; a line with nothing more ends a lone ESC.
void TakeCallerInput(KeyLoop& loop, const DoorSession& session) {
  if (session.localMode) return;
  const bool drain = loop.callerDecoder.cursorReportWanted;
  while (loop.callerKeys.empty() || drain) {
    if (!CallerBytesAllowed(loop.callerLimit)) return;
    if (!ByteWaiting()) {
      Queue(loop.callerKeys, DecodePause(loop.callerDecoder));
      return;
    }
    const std::uint8_t byte = ReceiveByte();
    if (loop.callerLimit.active) --loop.callerLimit.left;
    Queue(loop.callerKeys, DecodeCallerByte(loop.callerDecoder, byte));
  }
}

// The same for the local keyboard's codes.
void TakeLocalInput(KeyLoop& loop) {
  while (loop.localKeys.empty()) {
    if (!LocalKeyPressed()) {
      Queue(loop.localKeys, DecodePause(loop.localDecoder));
      return;
    }
    Queue(loop.localKeys, DecodeLocalCode(loop.localDecoder, LocalTakeCode()));
  }
}

KeyEvent EventOf(const Decoded& decoded, KeyEvent::Kind keyKind) {
  KeyEvent event;
  switch (decoded.kind) {
    case Decoded::Kind::key:
      event.kind = keyKind;
      break;
    case Decoded::Kind::sysopKey:
      event.kind = KeyEvent::Kind::sysopKey;
      break;
    case Decoded::Kind::cursorReport:
      event.kind = KeyEvent::Kind::cursorReport;
      break;
  }
  event.code = decoded.code;
  event.row = decoded.row;
  event.column = decoded.column;
  return event;
}

// A key decoded already, the caller's first; false when neither side has one.
bool TakeQueued(KeyLoop& loop, KeyEvent& event) {
  for (auto [queue, kind] : {std::pair{&loop.callerKeys, KeyEvent::Kind::callerKey},
                             std::pair{&loop.localKeys, KeyEvent::Kind::localKey}}) {
    if (queue->empty()) continue;
    event = EventOf(queue->front(), kind);
    queue->pop_front();
    return true;
  }
  return false;
}

// The guards of a tick. waiting: no input has come since the read began
// (the idle check runs only then). askLine: the wait ran out with nothing
// come, so no read will tell of the line: it is asked (a write end gone on
// its own, a modem's carrier), at most once a second.
void RunGuards(OutputSink& out, const DoorSession& session, std::int16_t waitStart, bool waiting,
               bool askLine) {
  if (askLine) {
    CheckCarrier(session);
  } else {
    CheckKnownCarrier(session);
  }
  if (waiting) CheckIdle(out, session, waitStart);
  if ((waiting && !session.localMode) || session.configuration.statusUpdates) {
    RefreshStatusLine(out, session);
  }
}

}  // namespace

KeyEvent WaitKeyEvent(KeyLoop& loop, const DoorSession& session) {
  EndIfTerminationRequested();
  KeyEvent event;
  bool found = TakeQueued(loop, event);
  if (!found) {
    TakeCallerInput(loop, session);
    if (loop.callerKeys.empty()) TakeLocalInput(loop);
    found = TakeQueued(loop, event);
  }
  if (found) {
    // Keys typed ahead are read without a wait, which would let an ending
    // signal in: a termination pending is looked for on every one.
    LetPendingEndingsIn();
    EndIfTerminationRequested();
    return event;
  }
  if (!session.localMode && CallerLimitReached(loop.callerLimit)) {
    return KeyEvent{KeyEvent::Kind::none};
  }
  // Until input comes or the next whole second since entry, so that the
  // status clock and the idle check keep their pace.
  const int ms = std::clamp(MsToNextSecond(session), 10, 1000);
  WaitForKeyOrTimeout(ms);
  return KeyEvent{KeyEvent::Kind::tick};
}

std::uint8_t ReadKey(OutputSink& out, KeyLoop& loop, const DoorSession& session) {
  const std::int16_t waitStart = MinutesRemaining(session);
  // A read looks at the line once before it waits (keys typed ahead).
  NoteLineQuiet(false);
  // The idle check runs until input comes (never in a chat).
  bool waiting = !loop.chatOpen;
  CallerInputLimit boundBeforeChat;
  RunGuards(out, session, waitStart, waiting, false);
  for (;;) {
    const KeyEvent event = WaitKeyEvent(loop, session);
    switch (event.kind) {
      case KeyEvent::Kind::none:
        return 0;
      case KeyEvent::Kind::tick:
        RunGuards(out, session, waitStart, waiting, LineQuiet());
        break;
      case KeyEvent::Kind::cursorReport:
        // Not asked for here.
        break;
      case KeyEvent::Kind::sysopKey:
        waiting = false;
        CheckKnownCarrier(session);
        if (SysopKey(out, event.code) == SysopRequest::openChat) {
          // The chat reads and waits for its keys: a frame's bound does not
          // hold inside it.
          boundBeforeChat = loop.callerLimit;
          loop.callerLimit = CallerInputLimit{};
          loop.chat = OpenChat(out);
          loop.chatOpen = true;
        }
        // The help line wrote over the clock's place.
        if (session.configuration.statusUpdates) RefreshStatusLine(out, session);
        break;
      case KeyEvent::Kind::callerKey:
      case KeyEvent::Kind::localKey: {
        waiting = false;
        CheckKnownCarrier(session);
        const bool remote = event.kind == KeyEvent::Kind::callerKey;
        WritableSession().lastKeyRemote = remote;
        if (!loop.chatOpen) return event.code;
        if (!ChatKey(out, loop.chat, event.code, remote)) {
          loop.chatOpen = false;
          loop.callerLimit = boundBeforeChat;
          return keyCode::afterChat;
        }
        break;
      }
    }
  }
}

bool KeyWaiting(KeyLoop& loop, const DoorSession& session) {
  // The round polls keys without ever waiting for one, so a local session
  // whose terminal hung up is noticed here too.
  if (session.localMode && HangupSignalled()) HandleCarrierLoss();
  // The line is read unless the last wait found nothing come on it (a
  // round's frame: a read only when keys came).
  TakeCallerInput(loop, session);
  if (!loop.callerKeys.empty()) {
    WritableSession().lastKeyRemote = true;
    return true;
  }
  TakeLocalInput(loop);
  WritableSession().lastKeyRemote = false;
  return !loop.localKeys.empty();
}

void LimitCallerInput(KeyLoop& loop, int bytes) {
  loop.callerLimit.active = true;
  loop.callerLimit.left = bytes;
}

void EndCallerInputLimit(KeyLoop& loop, const DoorSession& session) {
  const bool reached = CallerLimitReached(loop.callerLimit);
  loop.callerLimit = CallerInputLimit{};
  if (reached && !session.localMode) DropInput();
}

void WantCursorReports(KeyLoop& loop, bool wanted) {
  KeyDecoder& decoder = loop.callerDecoder;
  if (wanted) {
    decoder.cursorReportWanted = true;
  } else {
    Queue(loop.callerKeys, StopCursorReport(decoder));
  }
}

bool TakeCursorReport(KeyLoop& loop, const DoorSession& session, int& row, int& column) {
  NoteLineQuiet(false);
  TakeCallerInput(loop, session);
  std::deque<Decoded>& queue = loop.callerKeys;
  const auto report = std::find_if(queue.begin(), queue.end(), [](const Decoded& d) {
    return d.kind == Decoded::Kind::cursorReport;
  });
  if (report == queue.end()) return false;
  row = report->row;
  column = report->column;
  queue.erase(report);
  return true;
}
