// Turning arbitrary bytes into a key script for the whole program, for the random-key
// test and the fuzzer: keys a user could press, with pauses between some of them.
#pragma once

#include "platform/screen/memory_console.h"

#include <cstddef>
#include <cstdint>

namespace sl::shell {

inline void scriptFromBytes(platform::MemoryConsole& con, const std::uint8_t* data, std::size_t size) {
  // Keys weighted towards what moves through the screens: menu digits, answers, amounts.
  static constexpr char kKeys[] = "1234567890yYnNmMqQaAbBcCdDeEfF.\r\r\r\b -+ExsmithZ,\x1b\t\x01";
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b < 200) {
      con.type(std::string(1, kKeys[b % (sizeof kKeys - 1)]));
    } else if (b < 215) {
      con.key(platform::specialKey(59 + (b - 200)));  // function and cursor keys
    } else if (b < 230) {
      con.pass(static_cast<std::int64_t>(b - 214) * 1000);
    } else if (b < 245) {
      con.key(std::string(1, static_cast<char>(0x80 + (b - 230) * 8)));  // CP437 letters and lines
    } else {
      con.typeAhead("1234567890abcdefgh");  // a burst beyond the type-ahead limit
    }
  }
}

}  // namespace sl::shell
