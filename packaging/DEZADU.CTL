; DEZADU.CTL: the configuration of The Fen, read from the door's directory
; (the directory the door runs in; /M2 on the command line reads DEZADU2.CTL).
;
; As it stands this file sets exactly what the door uses with no file at all:
; every line that is not a comment sets a keyword to its built-in value, and
; the keywords whose default is "off" or "none" are shown commented out.
; Copy it to the door's directory and change what your BBS needs.
;
; One keyword a line, then its value. A line whose first or second character
; is ";" is a comment. Keywords and values in any case; names and paths keep
; the case they are written in. Words are separated by spaces (not tabs).
; When a keyword appears twice, the last line wins.

; --- The sysop and the BBS (rest of the line, as written) ---------------
SYSOPFIRST ALDER
SYSOPLAST MOSSEL
BBSNAME The Lantern Room BBS

; --- The drop file -----------------------------------------------------
; LOCAL asks for the caller's name on the local screen (no drop file).
; DOORSYS reads DOOR.SYS, DOOR32 reads DOOR32.SYS, DORINFO1 reads
; DORINFO1.DEF, QUICK and RBBS read DORINFOn.DEF of the node, WWIV reads
; CHAIN.TXT, PHOENIX reads INFO.BBS, SPITFIRE reads SFDOORS.DAT, 2AM reads
; JUMPER.DAT, TRIBBS reads TRIBBS.SYS, PCB12, PCB14 and PCB15 read
; PCBOARD.SYS. The drop file is looked for in the directory given by /P.
BBSTYPE LOCAL

; --- The caller's line -------------------------------------------------
; The caller is on standard input and output (a pty or socket the BBS hands
; the door), whatever the drop file says about the port:
;STDIO
; The same for a caller the drop file names as remote (a local session in
; the drop file stays local); XFOSSIL also leaves the line's settings alone
; and the line open at exit:
;FOSSIL
;XFOSSIL
; Connect back to the BBS's telnet port for the caller (also --connect):
;CONNECT 127.0.0.1:2323
; Serial port number, 1 = COM1 (most drop files give the port themselves).
; Written in this file it overrides the /C switch, so it is left commented:
;COMPORT 0
; The device that stands for COMn (default: COM1 /dev/ttyS0, COM2
; /dev/ttyS1, ...):
;COMDEVICE 1 /dev/ttyUSB0
; Use the serial device at the speed it already has:
;DIGI
; Force this line speed (0: the speed the drop file gives). Written in this
; file it overrides the /B switch, so it is left commented:
;LOCKBAUD 0
; How characters above 127 reach the caller. CP437 (the default): the bytes
; BBS terminals (SyncTERM, NetRunner) expect. UTF8 (also --utf8): as UTF-8, for plain UTF-8 terminals. AUTO: the door asks each
; caller's terminal at the start of the session and sends UTF-8 or CP437 as
; it answers; use it under a BBS package that passes the door's bytes through
; unchanged (WWIV, Envy, a plain telnet relay), where callers on both kinds
; of terminal meet. Packages that convert CP437 for their UTF-8 callers
; (Synchronet, ENiGMA's encoding) need none of this, but AUTO chooses right
; there too. The later of CHARSET and UTF8 lines wins; either, written here,
; overrides --utf8, so it is left commented:
;CHARSET CP437
; The line UTF8 alone, kept for older files, is CHARSET UTF8:
;UTF8

; --- The door log ------------------------------------------------------
; One line per session start and end, and one per error, appended to this
; file (none by default). The errors also go to the system log (ident
; thefen: "journalctl -t thefen") with or without this line. A symbolic
; link here is followed only when it belongs to the door's user or to the
; owner of its directory.
;LOGFILE /var/games/thefen/door.log

; --- The league ----------------------------------------------------------
; Play in a league of BBSes: its name (letters or digits) and this BBS's
; number in it (1..999); BBSNAME names this BBS there. Run
; "thefen --league-out" and "thefen --league-in INBOUND" from cron.
;LEAGUE FENNET 2
; This BBS gathers the league and sends it out to every member:
;LEAGUEHUB
; Queue every packet for this FTN address in the mailer's BSO outbound
; (once per address):
;LEAGUEBSO /var/spool/ftn/outb 99:1/1

; --- The sysop's screen ------------------------------------------------
; The status line on row 25 of the local screen: ON or OFF, its colours
; (foreground 0..15, background 0..7).
STATUS ON
STATFORE 7
STATBACK 1
; The local screen in colour (COLOR) or black and white (MONO):
COLOR
;MONO

; --- Kept for existing door configuration files ------------------------
; The most minutes a caller gets in the door, however many the drop file
; gives (a BBS's "unlimited" 65535 or 99999 too):
MAXTIME 999
; DORINFO files: brighter colours for callers with colour (on for DORINFO1
; and QUICK already):
;COLOR1
PAUSECODE @PAUSE@
; Base address (hexadecimal) and interrupt line of COM1..COM4:
PORT1 3F8 4
PORT2 2F8 3
PORT3 3E8 4
PORT4 2E8 3
