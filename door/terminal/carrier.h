// The carrier guard: the ending when the caller is gone (the line's carrier
// lost, or a hang-up of a local session). It sits below the output
// primitives, which test the carrier before every text sent, and below the
// key waits and pauses, which test it on every pass.
#pragma once

// The sysop's notice on the local console, then the session's end (carrier
// lost, exit code 0) thrown.
[[noreturn]] void HandleCarrierLoss();
// Ends the program through HandleCarrierLoss when the caller is gone: the
// line's carrier lost in a remote session, a hang-up (SIGHUP, the sysop's
// terminal gone) in a local one.
void CheckCarrier();
