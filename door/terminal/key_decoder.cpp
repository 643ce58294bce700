#include "door/terminal/key_decoder.h"

#include "door/terminal/key_codes.h"
#include "platform/local_keyboard.h"

namespace {

constexpr std::uint8_t ctrlA = 1;
constexpr std::uint8_t ctrlN = 14;

void Add(DecodedKeys& keys, Decoded decoded) {
  keys.keys[keys.count++] = decoded;
}

// An ordinary code for the game, Ctrl-A and Ctrl-N dropped.
void AddKey(DecodedKeys& keys, std::uint8_t code) {
  if (code == 0 || code == ctrlA || code == ctrlN) return;
  Add(keys, Decoded{Decoded::Kind::key, code});
}

std::uint8_t ArrowOf(std::uint8_t final) {
  switch (final) {
    case 'A':
      return keyCode::up;
    case 'B':
      return keyCode::down;
    case 'C':
      return keyCode::right;
    case 'D':
      return keyCode::left;
    default:
      return 0;
  }
}

void StartReport(KeyDecoder& state) {
  state.stage = KeyDecoder::Stage::inReport;
  state.reportNumbers = {};
  state.reportField = 0;
  state.reportDigits = 0;
  state.reportTooLong = false;
}

// A byte of ESC [ ... R while a report is wanted.
DecodedKeys StepReport(KeyDecoder& state, std::uint8_t byte) {
  DecodedKeys keys;
  if (byte >= '0' && byte <= '9') {
    // A number too long: the sequence runs on to its final byte, and is no
    // report.
    if (++state.reportDigits > longestReportNumber) state.reportTooLong = true;
    if (state.reportTooLong) return keys;
    int& number = state.reportNumbers[static_cast<std::size_t>(state.reportField)];
    number = number * 10 + (byte - '0');
    return keys;
  }
  if (byte == ';' && state.reportField == 0) {
    state.reportField = 1;
    state.reportDigits = 0;
    return keys;
  }
  state.stage = KeyDecoder::Stage::ready;
  if (byte == 'R' && state.reportField == 1 && !state.reportTooLong) {
    Decoded report{Decoded::Kind::cursorReport};
    report.row = state.reportNumbers[0];
    report.column = state.reportNumbers[1];
    Add(keys, report);
  }
  return keys;
}

// The ESC rules, for the caller's bytes and the local ordinary codes alike;
// a cursor report comes from the caller's terminal alone.
DecodedKeys StepSequence(KeyDecoder& state, std::uint8_t byte, bool caller) {
  DecodedKeys keys;
  switch (state.stage) {
    case KeyDecoder::Stage::ready:
    case KeyDecoder::Stage::extended:
      if (byte == keyCode::escape) {
        state.stage = KeyDecoder::Stage::afterEscape;
      } else {
        AddKey(keys, byte);
      }
      return keys;
    case KeyDecoder::Stage::afterEscape:
      if (byte == '[') {
        state.stage = KeyDecoder::Stage::inSequence;
        return keys;
      }
      // ESC, then the byte as it came.
      state.stage = KeyDecoder::Stage::ready;
      Add(keys, Decoded{Decoded::Kind::key, keyCode::escape});
      AddKey(keys, byte);
      return keys;
    case KeyDecoder::Stage::inSequence:
      if (caller && state.cursorReportWanted && ((byte >= '0' && byte <= '9') || byte == ';')) {
        StartReport(state);
        return StepReport(state, byte);
      }
      state.stage = KeyDecoder::Stage::ready;
      // An unknown sequence yields no key.
      if (const std::uint8_t arrow = ArrowOf(byte); arrow != 0) {
        Add(keys, Decoded{Decoded::Kind::key, arrow});
      }
      return keys;
    case KeyDecoder::Stage::inReport:
      return StepReport(state, byte);
  }
  return keys;
}

}  // namespace

DecodedKeys DecodeCallerByte(KeyDecoder& state, std::uint8_t byte) {
  // A byte 0 is no key, and does not break a sequence either.
  if (byte == 0) return DecodedKeys{};
  return StepSequence(state, byte, true);
}

DecodedKeys DecodeLocalCode(KeyDecoder& state, std::uint8_t code) {
  DecodedKeys keys;
  if (state.stage == KeyDecoder::Stage::extended) {
    state.stage = KeyDecoder::Stage::ready;
    switch (code) {
      case scanCode::up:
        Add(keys, Decoded{Decoded::Kind::key, keyCode::up});
        break;
      case scanCode::down:
        Add(keys, Decoded{Decoded::Kind::key, keyCode::down});
        break;
      case scanCode::right:
        Add(keys, Decoded{Decoded::Kind::key, keyCode::right});
        break;
      case scanCode::left:
        Add(keys, Decoded{Decoded::Kind::key, keyCode::left});
        break;
      default:
        if (code >= scanCode::f1 && code <= scanCode::f10) {
          Add(keys,
              Decoded{Decoded::Kind::sysopKey, static_cast<std::uint8_t>(code - scanCode::f1 + 1)});
        }
        break;
    }
    return keys;
  }
  if (code == extendedKeyCode) {
    // An extended key after a lone ESC: the ESC first. One inside ESC [ ends
    // that sequence, which yields nothing.
    if (state.stage == KeyDecoder::Stage::afterEscape) {
      Add(keys, Decoded{Decoded::Kind::key, keyCode::escape});
    }
    state.stage = KeyDecoder::Stage::extended;
    return keys;
  }
  return StepSequence(state, code, false);
}

DecodedKeys DecodePause(KeyDecoder& state) {
  DecodedKeys keys;
  if (state.stage == KeyDecoder::Stage::afterEscape && !state.cursorReportWanted) {
    state.stage = KeyDecoder::Stage::ready;
    Add(keys, Decoded{Decoded::Kind::key, keyCode::escape});
  }
  return keys;
}

DecodedKeys StopCursorReport(KeyDecoder& state) {
  state.cursorReportWanted = false;
  if (state.stage == KeyDecoder::Stage::inReport) state.stage = KeyDecoder::Stage::ready;
  return DecodePause(state);
}
