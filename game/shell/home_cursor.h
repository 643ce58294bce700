// The pages written as a stream of lines start in the top-left corner. A
// clear homes the cursor on ANSI-BBS terminals but not on VT100-style ones
// (a UTF-8 terminal over telnet or SSH), so those pages put it there.
#pragma once

void HomeCursor();
