#include "door/session/drop_files.h"

#include "door/session/bbs_types.h"

DropFileCaller ReadDropFile(const DropFileSource& source) {
  // The configuration reader accepts no code the table does not have.
  if (const BbsTypeEntry* type = BbsTypeOfCode(source.configuration.bbsType)) {
    return type->read(source);
  }
  return {};
}
