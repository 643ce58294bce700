// A count put into a narrower integer: values beyond the type's range become
// its largest or smallest value instead of wrapping round to the other sign,
// so that "more than the door keeps" stays "the most it keeps".
#pragma once

#include <cstdint>
#include <limits>

template <typename T>
constexpr T ClampedTo(std::int64_t value) {
  if (value > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
    return std::numeric_limits<T>::max();
  }
  if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min())) {
    return std::numeric_limits<T>::min();
  }
  return static_cast<T>(value);
}
