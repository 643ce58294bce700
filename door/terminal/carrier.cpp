#include "door/terminal/carrier.h"

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "platform/local_console.h"
#include "platform/program_end.h"
#include "serial/serial_port.h"

void HandleCarrierLoss() {
  // The caller is gone: the notice is for the sysop only.
  ConsoleLineBreak();
  ConsoleWrite("Carrier Dropped, returning to BBS.");
  ConsoleLineBreak();
  EndSession(EndReason::carrierLost);
}

void CheckCarrier(const DoorSession& session) {
  // A descriptor line counts SIGHUP as its carrier lost too.
  if (session.localMode ? HangupSignalled() : !CarrierPresent()) HandleCarrierLoss();
}

void CheckKnownCarrier(const DoorSession& session) {
  if (session.localMode ? HangupSignalled() : KnownCarrierLost()) HandleCarrierLoss();
}
