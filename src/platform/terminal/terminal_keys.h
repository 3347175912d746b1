// Turning what the terminal sends (characters and curses key codes) into the program's key
// texts: Enter and Backspace in one form, special keys as a zero and a scan code (with Shift,
// Ctrl and Alt as the PC gives them), escape sequences the terminal database did not know
// decoded from a table or swallowed whole.
#pragma once

#include "platform/screen/key.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sl::platform {

// One unit of terminal input as curses hands it over: a character (a Unicode code point,
// already decoded from the locale's encoding) or one of curses' key codes.
struct TermInput {
  enum class Kind { kChar, kKeyCode };
  Kind kind = Kind::kChar;
  std::uint32_t value = 0;

  static TermInput ch(std::uint32_t c) { return {Kind::kChar, c}; }
  static TermInput code(std::uint32_t k) { return {Kind::kKeyCode, k}; }
};

// A curses key code as a key text, or an empty text for a code the program has no key for
// (mouse events, a resize, the keypad centre and the like). Codes curses made up for the
// terminal's own extra keys are looked up by their capability name.
KeyText keyForCursesCode(int code);

// A key capability name of the terminal database as a key text: "kUP5" is Ctrl-Up, "kDC3"
// Alt-Del; empty for a name the program has no key for.
KeyText keyForCapabilityName(std::string_view name);

// Decodes a stream of terminal input into key texts. An Esc starts a sequence: what
// follows it within the same burst of input is read as a cursor or function key sequence,
// or swallowed when it means nothing to the program, so no stray letters or digits come
// out of a key the program does not know. An Esc followed by a pause is the Esc key; an Esc
// with a letter or digit straight after it is that key with Alt. The terminal's answers to the
// program's own questions are never keys, whenever they come: a size answer (CSI 8 ; rows ;
// cols t) is swallowed, a device attributes answer (CSI ? ... c) noted for the console.
class KeyDecoder {
 public:
  // Whether a device attributes answer (CSI ? ... c) came since the last take.
  bool takeDeviceAttributes() { return std::exchange(deviceAttributes_, false); }

  // Feeds one unit of input; the keys it completes are appended to `out`.
  void feed(TermInput in, std::vector<KeyText>& out);
  // The input has paused: an Esc waiting alone becomes the Esc key, a sequence cut short
  // is dropped.
  void pause(std::vector<KeyText>& out);
  // True while an Esc sequence has begun and the next input decides what it is.
  bool midSequence() const { return state_ != State::kGround; }
  // How many characters so far had no code page 437 character and were refused.
  int refusedCount() const { return refused_; }

 private:
  enum class State { kGround, kAfterEsc, kCsi, kSs3, kLinuxFunction };

  void ground(TermInput in, std::vector<KeyText>& out);
  void afterEsc(TermInput in, std::vector<KeyText>& out);
  // CSI and SS3 sequences share one reading: their parameter bytes, one overlong rule, and
  // the device attributes answer, before each decides its keys.
  void beginSequence(State introduced);
  void sequenceByte(TermInput in, std::vector<KeyText>& out);
  void finishSequence(char final, std::vector<KeyText>& out);
  void finishCsi(char final, std::vector<KeyText>& out);
  void finishSs3(char final, std::vector<KeyText>& out);

  State state_ = State::kGround;
  std::string params_;     // parameter and intermediate bytes of a CSI or SS3 sequence
  bool overlong_ = false;  // more of them than any key sends: the sequence is swallowed
  int refused_ = 0;
  bool deviceAttributes_ = false;
};

}  // namespace sl::platform
