// The 16-color text palette and the attribute byte of a screen cell.
#pragma once

#include <cstdint>

namespace sl::platform {

// PC text colors by number: 1 is blue and 4 red (not the terminal's order).
namespace color {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kWhite = 7;
inline constexpr int kGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;
inline constexpr int kBlink = 16;  // added to a foreground
}  // namespace color

// Attribute byte: bit 7 blink, bits 4-6 background (0-7), bits 0-3 foreground (0-15).
struct Attr {
  std::uint8_t value = 0x07;

  static constexpr Attr make(int fg, int bg, bool blink = false) {
    return Attr{static_cast<std::uint8_t>((blink ? 0x80 : 0) | ((bg & 7) << 4) | (fg & 15))};
  }
  constexpr int foreground() const { return value & 15; }
  constexpr int background() const { return (value >> 4) & 7; }
  constexpr bool blink() const { return (value & 0x80) != 0; }
  friend constexpr bool operator==(Attr, Attr) = default;
};

}  // namespace sl::platform
