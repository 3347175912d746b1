// The four palette roles, fixed for the whole run, and the plain colors screens use directly.
#pragma once

#include "platform/colors.h"

namespace sl::ui {

inline constexpr int kTitleColor = 10;      // bright green: titles, current values, the exit box
inline constexpr int kTextColor = 3;        // cyan: ordinary text; every screen returns to it on black
inline constexpr int kFrameColor = 12;      // bright red: frames, bars, the background of messages
inline constexpr int kHighlightColor = 15;  // bright white: menu numbers, hints, typed input, messages
inline constexpr int kBlack = platform::color::kBlack;
inline constexpr int kWhite = platform::color::kWhite;  // color 7, not a role
inline constexpr int kBlink = platform::color::kBlink;

}  // namespace sl::ui
