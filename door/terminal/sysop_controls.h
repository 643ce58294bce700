// Sysop controls: the function keys of the local keyboard, read inside the
// key wait on every screen: F1 help line, F2 chat with the caller, F7/F8 five
// minutes more or less, F10 eject. None reaches the game, except the
// keyCode::afterChat that ReadKey returns once a chat is over. Key input
// calls in here from its wait; the chat reads its keys through the key
// reader key input hands over (its ReadKey), so the sysop's keys never call
// back up into key input themselves. The session's helpLineShown,
// timeAdjust and chatActive are this module's.
#pragma once

#include <cstdint>

#include "door/terminal/output_sink.h"

// Reads the next key as the game would (key input's ReadKey).
using KeyReader = std::uint8_t (*)();

// The chat and the eject notice are drawn on out; the help line is the
// local console's own.
void SysopKey(OutputSink& out, std::uint8_t& key, int functionKey, KeyReader readKey);
void ToggleHelpLine();
void SysopChat(OutputSink& out, KeyReader readKey);
void ClearRows(OutputSink& out, int x, int first, int last);
void ChatLineBreak(OutputSink& out, bool wrap);
void EjectCaller(OutputSink& out);
