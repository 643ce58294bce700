// BoundedString: text of a fixed capacity held by value, as every name,
// message, file line and record field of the door is. The layout is the one
// the record files use: one length byte followed by the capacity in bytes of
// code page 437. Assigning a longer text keeps its first N characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

template <std::size_t N>
struct BoundedString {
  static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");

  std::uint8_t length = 0;
  std::array<char, N> bytes{};

  BoundedString() = default;
  BoundedString(std::string_view text) { Assign(text); }  // NOLINT: texts convert freely

  // Keeps the first N characters; bytes past the new length are zeroed so
  // that records the door creates hold zeros there.
  // The text may lie inside this string itself (a view of it cut shorter),
  // so it is copied out before the bytes are zeroed.
  void Assign(std::string_view text) {
    const std::size_t kept = text.size() < N ? text.size() : N;
    std::array<char, N> copy{};
    for (std::size_t i = 0; i < kept; ++i) copy[i] = text[i];
    bytes = copy;
    length = static_cast<std::uint8_t>(kept);
  }
  BoundedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  std::string_view View() const { return std::string_view(bytes.data(), length); }
  std::string Str() const { return std::string(View()); }
  std::size_t Size() const { return length; }
  bool Empty() const { return length == 0; }
  static constexpr std::size_t Capacity() { return N; }

  // Whole texts compared byte for byte; bytes beyond the length do not count.
  friend bool operator==(const BoundedString& a, const BoundedString& b) {
    return a.View() == b.View();
  }
  friend bool operator==(const BoundedString& a, std::string_view b) { return a.View() == b; }
};

// Text of the default capacity, 255.
using Text255 = BoundedString<255>;
