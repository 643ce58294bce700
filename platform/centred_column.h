// Where a text centred on the screen's 80 columns starts, for the screens of
// the door and the game alike. An even-width text has its two middle
// characters on columns 39 and 40; an odd-width one cannot be split evenly,
// and the door's screens have always rounded it both ways, so each caller
// says which way it leans.
#pragma once

#include "platform/local_console.h"

enum class OddWidth {
  leanLeft,   // (80 - width) / 2: an odd-width text's middle on column 39
  leanRight,  // 40 - width / 2: an odd-width text's middle on column 40
};

constexpr int CentredColumn(int width, OddWidth odd) {
  return odd == OddWidth::leanLeft ? (consoleColumns - width) / 2 : consoleColumns / 2 - width / 2;
}
