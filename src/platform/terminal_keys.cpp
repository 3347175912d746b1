// The key tables: curses key codes and the escape sequences terminals send, as key texts.
#include "platform/terminal_keys.h"

#include "platform/cp437.h"

#define NCURSES_NOMACROS 1
#include <curses.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace sl::platform {
namespace {

// A key as a table entry: a scan code for a special key, or one character when scan is 0.
struct KeyEntry {
  int scan = 0;
  char ch = 0;
  KeyText text() const { return scan != 0 ? specialKey(scan) : charKey(ch); }
};

constexpr KeyEntry special(int scanCode) { return KeyEntry{scanCode, 0}; }
constexpr KeyEntry character(char c) { return KeyEntry{0, c}; }

// Shift-Tab; the PC gives it as a special key too.
constexpr int kBackTabScan = 15;

struct CursesEntry {
  int code;
  KeyEntry key;
};

// Keypad corners stand for the cursor keys they carry on a PC keypad; the keypad centre and
// everything else curses may report are not keys of the program.
const std::array kCursesKeys = {
    CursesEntry{KEY_F(1), special(scan::kF1)},      CursesEntry{KEY_F(2), special(scan::kF1 + 1)},
    CursesEntry{KEY_F(3), special(scan::kF1 + 2)},  CursesEntry{KEY_F(4), special(scan::kF1 + 3)},
    CursesEntry{KEY_F(5), special(scan::kF1 + 4)},  CursesEntry{KEY_F(6), special(scan::kF1 + 5)},
    CursesEntry{KEY_F(7), special(scan::kF1 + 6)},  CursesEntry{KEY_F(8), special(scan::kF1 + 7)},
    CursesEntry{KEY_F(9), special(scan::kF1 + 8)},  CursesEntry{KEY_F(10), special(scan::kF1 + 9)},
    CursesEntry{KEY_F(11), special(scan::kF11)},    CursesEntry{KEY_F(12), special(scan::kF12)},
    CursesEntry{KEY_HOME, special(scan::kHome)},    CursesEntry{KEY_FIND, special(scan::kHome)},
    CursesEntry{KEY_A1, special(scan::kHome)},      CursesEntry{KEY_UP, special(scan::kUp)},
    CursesEntry{KEY_PPAGE, special(scan::kPageUp)}, CursesEntry{KEY_A3, special(scan::kPageUp)},
    CursesEntry{KEY_LEFT, special(scan::kLeft)},    CursesEntry{KEY_RIGHT, special(scan::kRight)},
    CursesEntry{KEY_END, special(scan::kEnd)},      CursesEntry{KEY_SELECT, special(scan::kEnd)},
    CursesEntry{KEY_C1, special(scan::kEnd)},       CursesEntry{KEY_DOWN, special(scan::kDown)},
    CursesEntry{KEY_NPAGE, special(scan::kPageDown)}, CursesEntry{KEY_C3, special(scan::kPageDown)},
    CursesEntry{KEY_IC, special(scan::kInsert)},    CursesEntry{KEY_DC, special(scan::kDelete)},
    CursesEntry{KEY_ENTER, character(kEnter)},      CursesEntry{KEY_BACKSPACE, character(kBackspace)},
    CursesEntry{KEY_BTAB, special(kBackTabScan)},
};

// CSI sequences (Esc [ params final) that curses' terminal description may not know, for
// example a Home key of another terminal type. Modified keys (params like "1;5") are
// deliberately absent: the program has no key for them.
struct CsiEntry {
  std::string_view params;
  char final;
  KeyEntry key;
};

const std::array kCsiKeys = {
    CsiEntry{"", 'A', special(scan::kUp)},     CsiEntry{"1", 'A', special(scan::kUp)},
    CsiEntry{"", 'B', special(scan::kDown)},   CsiEntry{"1", 'B', special(scan::kDown)},
    CsiEntry{"", 'C', special(scan::kRight)},  CsiEntry{"1", 'C', special(scan::kRight)},
    CsiEntry{"", 'D', special(scan::kLeft)},   CsiEntry{"1", 'D', special(scan::kLeft)},
    CsiEntry{"", 'H', special(scan::kHome)},   CsiEntry{"1", 'H', special(scan::kHome)},
    CsiEntry{"", 'F', special(scan::kEnd)},    CsiEntry{"1", 'F', special(scan::kEnd)},
    CsiEntry{"", 'P', special(scan::kF1)},     CsiEntry{"1", 'P', special(scan::kF1)},
    CsiEntry{"", 'Q', special(scan::kF1 + 1)}, CsiEntry{"1", 'Q', special(scan::kF1 + 1)},
    CsiEntry{"", 'R', special(scan::kF1 + 2)}, CsiEntry{"1", 'R', special(scan::kF1 + 2)},
    CsiEntry{"", 'S', special(scan::kF1 + 3)}, CsiEntry{"1", 'S', special(scan::kF1 + 3)},
    CsiEntry{"", 'Z', special(kBackTabScan)},
    CsiEntry{"1", '~', special(scan::kHome)},  CsiEntry{"2", '~', special(scan::kInsert)},
    CsiEntry{"3", '~', special(scan::kDelete)}, CsiEntry{"4", '~', special(scan::kEnd)},
    CsiEntry{"5", '~', special(scan::kPageUp)}, CsiEntry{"6", '~', special(scan::kPageDown)},
    CsiEntry{"7", '~', special(scan::kHome)},  CsiEntry{"8", '~', special(scan::kEnd)},
    CsiEntry{"11", '~', special(scan::kF1)},   CsiEntry{"12", '~', special(scan::kF1 + 1)},
    CsiEntry{"13", '~', special(scan::kF1 + 2)}, CsiEntry{"14", '~', special(scan::kF1 + 3)},
    CsiEntry{"15", '~', special(scan::kF1 + 4)}, CsiEntry{"17", '~', special(scan::kF1 + 5)},
    CsiEntry{"18", '~', special(scan::kF1 + 6)}, CsiEntry{"19", '~', special(scan::kF1 + 7)},
    CsiEntry{"20", '~', special(scan::kF1 + 8)}, CsiEntry{"21", '~', special(scan::kF1 + 9)},
    CsiEntry{"23", '~', special(scan::kF11)},  CsiEntry{"24", '~', special(scan::kF12)},
};

// SS3 sequences (Esc O final): cursor keys in application mode, F1-F4, and the numeric
// keypad in application mode, whose keys are the characters printed on them.
struct Ss3Entry {
  char final;
  KeyEntry key;
};

const std::array kSs3Keys = {
    Ss3Entry{'A', special(scan::kUp)},     Ss3Entry{'B', special(scan::kDown)},
    Ss3Entry{'C', special(scan::kRight)},  Ss3Entry{'D', special(scan::kLeft)},
    Ss3Entry{'H', special(scan::kHome)},   Ss3Entry{'F', special(scan::kEnd)},
    Ss3Entry{'P', special(scan::kF1)},     Ss3Entry{'Q', special(scan::kF1 + 1)},
    Ss3Entry{'R', special(scan::kF1 + 2)}, Ss3Entry{'S', special(scan::kF1 + 3)},
    Ss3Entry{'M', character(kEnter)},      Ss3Entry{'X', character('=')},
    Ss3Entry{'j', character('*')},         Ss3Entry{'k', character('+')},
    Ss3Entry{'l', character(',')},         Ss3Entry{'m', character('-')},
    Ss3Entry{'n', character('.')},         Ss3Entry{'o', character('/')},
    Ss3Entry{'p', character('0')},         Ss3Entry{'q', character('1')},
    Ss3Entry{'r', character('2')},         Ss3Entry{'s', character('3')},
    Ss3Entry{'t', character('4')},         Ss3Entry{'u', character('5')},
    Ss3Entry{'v', character('6')},         Ss3Entry{'w', character('7')},
    Ss3Entry{'x', character('8')},         Ss3Entry{'y', character('9')},
};

// Longer parameter strings than this are nothing a key sends; the sequence is swallowed.
constexpr std::size_t kMaxParams = 16;

bool isCsiParam(std::uint32_t c) { return c >= 0x20 && c <= 0x3F; }
bool isCsiFinal(std::uint32_t c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

KeyText keyForCursesCode(int code) {
  auto it = std::find_if(kCursesKeys.begin(), kCursesKeys.end(), [code](const CursesEntry& e) { return e.code == code; });
  return it == kCursesKeys.end() ? KeyText{} : it->key.text();
}

void KeyDecoder::ground(TermInput in, std::vector<KeyText>& out) {
  if (in.kind == TermInput::Kind::kKeyCode) {
    KeyText k = keyForCursesCode(static_cast<int>(in.value));
    if (!k.empty()) out.push_back(k);
    return;
  }
  const std::uint32_t c = in.value;
  if (c == static_cast<std::uint32_t>(kEscape)) {
    state_ = State::kAfterEsc;
  } else if (c == '\r' || c == '\n') {
    out.push_back(charKey(kEnter));
  } else if (c == '\b' || c == 127) {
    out.push_back(charKey(kBackspace));
  } else if (c == 0) {
    // Ctrl-Space: a lone zero would look like the start of a special key.
  } else if (c < 128) {
    out.push_back(charKey(static_cast<char>(c)));
  } else if (auto code = unicodeToCp437(static_cast<char32_t>(c)); code && *code >= 128) {
    // Only the upper half: the symbols code page 437 shows for control codes must not
    // arrive as control keys.
    out.push_back(charKey(static_cast<char>(*code)));
  }
}

void KeyDecoder::finishCsi(char final, std::vector<KeyText>& out) {
  state_ = State::kGround;
  if (overlong_) return;
  auto it = std::find_if(kCsiKeys.begin(), kCsiKeys.end(),
                         [&](const CsiEntry& e) { return e.final == final && e.params == params_; });
  if (it != kCsiKeys.end()) out.push_back(it->key.text());
}

void KeyDecoder::feed(TermInput in, std::vector<KeyText>& out) {
  const bool isChar = in.kind == TermInput::Kind::kChar;
  const std::uint32_t c = in.value;
  switch (state_) {
    case State::kGround:
      ground(in, out);
      return;
    case State::kAfterEsc:
      if (isChar && c == '[') {
        state_ = State::kCsi;
        params_.clear();
        overlong_ = false;
      } else if (isChar && c == 'O') {
        state_ = State::kSs3;
        params_.clear();
      } else if (isChar && c == static_cast<std::uint32_t>(kEscape)) {
        out.push_back(charKey(kEscape));  // the second Esc may begin a sequence of its own
      } else {
        state_ = State::kGround;  // Alt with a key: the program has no such keys
      }
      return;
    case State::kCsi:
      if (isChar && isCsiParam(c)) {
        if (params_.size() < kMaxParams)
          params_.push_back(static_cast<char>(c));
        else
          overlong_ = true;
      } else if (isChar && isCsiFinal(c)) {
        if (c == '[' && params_.empty())
          state_ = State::kLinuxFunction;  // the Linux console's F1-F5: Esc [ [ A .. E
        else
          finishCsi(static_cast<char>(c), out);
      } else {
        // Something no sequence holds: the sequence is dropped, the input read afresh.
        state_ = State::kGround;
        ground(in, out);
      }
      return;
    case State::kSs3:
      if (isChar && isCsiParam(c)) {
        params_.push_back(static_cast<char>(c));  // a modified key: swallowed at its end
        if (params_.size() > kMaxParams) state_ = State::kGround;
      } else if (isChar && isCsiFinal(c)) {
        state_ = State::kGround;
        if (!params_.empty()) return;
        auto it = std::find_if(kSs3Keys.begin(), kSs3Keys.end(),
                               [&](const Ss3Entry& e) { return static_cast<std::uint32_t>(e.final) == c; });
        if (it != kSs3Keys.end()) out.push_back(it->key.text());
      } else {
        state_ = State::kGround;
        ground(in, out);
      }
      return;
    case State::kLinuxFunction:
      state_ = State::kGround;
      if (isChar && c >= 'A' && c <= 'E') {
        out.push_back(specialKey(scan::kF1 + static_cast<int>(c - 'A')));
      } else if (!isChar || c < 0x20 || c >= 0x7F) {
        ground(in, out);
      }
      return;
  }
}

void KeyDecoder::pause(std::vector<KeyText>& out) {
  if (state_ == State::kAfterEsc) out.push_back(charKey(kEscape));
  state_ = State::kGround;
}

}  // namespace sl::platform
