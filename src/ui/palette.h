// The four palette roles, fixed for the whole run, and the plain colors screens use directly.
#pragma once

#include "platform/screen/colors.h"

namespace sl::ui {

inline constexpr int kTitleColor = platform::color::kLightGreen;       // titles, current values, the exit box
inline constexpr int kTextColor = platform::color::kCyan;              // ordinary text; every screen returns to it
inline constexpr int kFrameColor = platform::color::kLightRed;         // frames, bars, the background of messages
inline constexpr int kHighlightColor = platform::color::kBrightWhite;  // menu numbers, hints, typed input, messages
inline constexpr int kBlack = platform::color::kBlack;
inline constexpr int kWhite = platform::color::kWhite;  // color 7, not a role
inline constexpr int kRed = platform::color::kRed;      // frameColor as a background shows as red
inline constexpr int kBlink = platform::color::kBlink;

}  // namespace sl::ui
