// Key texts: one character for a character key, or a zero character and a scan code for a
// special key (function keys, cursor keys, Home/End/PgUp/PgDn/Ins/Del).
#pragma once

#include <string>
#include <string_view>

namespace sl::platform {

using KeyText = std::string;

inline constexpr char kEnter = '\r';
inline constexpr char kBackspace = '\b';
inline constexpr char kEscape = 27;
inline constexpr char kTab = '\t';

// Scan codes of the special keys the terminal knows.
namespace scan {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
}  // namespace scan

inline KeyText charKey(char c) { return KeyText(1, c); }
inline KeyText specialKey(int scanCode) {
  KeyText k(2, '\0');
  k[1] = static_cast<char>(scanCode);
  return k;
}
inline bool isSpecialKey(std::string_view k) { return k.size() == 2 && k[0] == '\0'; }

// The key as a yes/no answer: Y in either case means yes, every other key no.
inline bool isYes(std::string_view k) { return k == "Y" || k == "y"; }
// M in either case, alone, means back to the menu.
inline bool isLetter(std::string_view k, char upper) {
  return k.size() == 1 && (k[0] == upper || k[0] == upper - 'A' + 'a');
}

}  // namespace sl::platform
