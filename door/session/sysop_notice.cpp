#include "door/session/sysop_notice.h"

#include "door/record/door_log.h"
#include "door/terminal/multitasker.h"
#include "platform/local_console.h"
#include "platform/local_presenter.h"

namespace {
// As long as the framed error of a configuration fault stays up.
constexpr int noticePauseMs = 2000;
}  // namespace

void SysopNotice(std::string_view text) {
  ConsoleWriteLine(text);
  LogError(text);
  // Headless, nobody reads the local screen: the caller is not kept waiting.
  if (PresenterActive()) DoorPause(noticePauseMs);
}
