// The descriptors the door inherited from the program that started it: a
// BBS may pass its listening telnet socket or its own files along to every
// door. They are noted as the program starts, before the door opens
// anything of its own, and closed once the door knows which one it keeps
// (the caller's socket named by a DOOR32.SYS), so that a door never holds a
// BBS's port or files. Standard input, output and error always stay.
#pragma once

// Notes every open descriptor above 2. Called first thing in main.
void NoteInheritedDescriptors();
// Closes the noted descriptors but keep (-1: none); descriptors the door
// opened since are left alone. Later calls do nothing.
void CloseInheritedDescriptors(int keep);
