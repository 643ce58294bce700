// Sysop controls: the function keys of the local keyboard, which the key
// loop hands here on every screen: F1 help line, F2 chat with the caller,
// F7/F8 five minutes more or less, F10 eject. None reaches the game, except
// the keyCode::afterChat that the key loop returns once a chat is over. The
// chat is a mode of the key loop: F2 asks the loop to open it (OpenChat),
// the loop hands it every key that comes while it is open (ChatKey), and ESC
// closes it; nothing here reads a key. The session's helpLineShown,
// timeAdjust and chatActive are this module's.
#pragma once

#include <cstdint>
#include <string>

#include "door/terminal/output_sink.h"

// What a function key asks of the key loop.
enum class SysopRequest {
  none,      // done here (or nothing to do)
  openChat,  // F2 outside a chat: the loop opens one
};

// Acts on F<functionKey>. The eject notice is drawn on out; the help line is
// the local console's own.
SysopRequest SysopKey(OutputSink& out, int functionKey);
void ToggleHelpLine();

// An open chat: the side that typed last, the word under way and where it
// began (for the wrap at column 75).
struct ChatState {
  bool previousRemote = false;
  std::string word;
  int wordStart = 0;
};

// Draws the chat's banner and rows on out and marks the chat active.
ChatState OpenChat(OutputSink& out);
// A key typed in the chat (remote: by the caller), echoed and wrapped; ESC
// closes the chat, clearing its rows. False once it is closed.
bool ChatKey(OutputSink& out, ChatState& chat, std::uint8_t key, bool remote);

void ClearRows(OutputSink& out, int x, int first, int last);
void ChatLineBreak(OutputSink& out, bool wrap);
void EjectCaller(OutputSink& out);
