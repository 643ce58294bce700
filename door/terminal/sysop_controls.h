// Sysop controls: the function keys of the local keyboard, read inside the
// key wait on every screen: F1 help line, F2 chat with the caller, F7/F8 five
// minutes more or less, F10 eject. None reaches the game, except the 3 that
// ReadKey returns once a chat is over.
#pragma once

#include <cstdint>

void SysopKey(std::uint8_t& key, int functionKey);
void ToggleHelpLine();
void SysopChat();
void ClearRows(int x, int first, int last);
void ChatLineBreak(bool wrap);
void EjectCaller();
