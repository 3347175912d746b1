// The key tables: curses key codes and the escape sequences terminals send, as key texts.
#include "platform/terminal/terminal_keys.h"

#include "platform/cp437.h"

#define NCURSES_NOMACROS 1
#include <curses.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace sl::platform {
namespace {

// Shift-Tab; the PC gives it as a special key too.
constexpr int kBackTabScan = 15;

// The modifier a key came with, strongest first as the PC's keyboard reads them: Alt wins
// over Ctrl, Ctrl over Shift.
enum class Modifier { kNone, kShift, kCtrl, kAlt };

// The scan codes the PC gives a special key with each modifier. Shift leaves the grey cursor
// and editing keys as they are; only the function keys have shifted codes of their own.
struct ModifiedScans {
  int plain, shift, ctrl, alt;
};

constexpr std::array kModifiedScans = {
    ModifiedScans{59, 84, 94, 104},  ModifiedScans{60, 85, 95, 105},    ModifiedScans{61, 86, 96, 106},
    ModifiedScans{62, 87, 97, 107},  ModifiedScans{63, 88, 98, 108},    ModifiedScans{64, 89, 99, 109},
    ModifiedScans{65, 90, 100, 110}, ModifiedScans{66, 91, 101, 111},   ModifiedScans{67, 92, 102, 112},
    ModifiedScans{68, 93, 103, 113}, ModifiedScans{133, 135, 137, 139}, ModifiedScans{134, 136, 138, 140},
    ModifiedScans{71, 71, 119, 151}, ModifiedScans{72, 72, 141, 152},   ModifiedScans{73, 73, 132, 153},
    ModifiedScans{75, 75, 115, 155}, ModifiedScans{77, 77, 116, 157},   ModifiedScans{79, 79, 117, 159},
    ModifiedScans{80, 80, 145, 160}, ModifiedScans{81, 81, 118, 161},   ModifiedScans{82, 82, 146, 162},
    ModifiedScans{83, 83, 147, 163},
};

KeyText modifiedKey(int plainScan, Modifier m) {
  if (plainScan == kBackTabScan) return specialKey(kBackTabScan);
  auto it = std::find_if(kModifiedScans.begin(), kModifiedScans.end(),
                         [plainScan](const ModifiedScans& s) { return s.plain == plainScan; });
  if (it == kModifiedScans.end()) return specialKey(plainScan);
  switch (m) {
    case Modifier::kNone:
      return specialKey(it->plain);
    case Modifier::kShift:
      return specialKey(it->shift);
    case Modifier::kCtrl:
      return specialKey(it->ctrl);
    case Modifier::kAlt:
      return specialKey(it->alt);
  }
  return {};
}

// The modifier parameter of xterm-style sequences: 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl
// and 8 for Meta (taken as Alt).
std::optional<Modifier> modifierFromParameter(int p) {
  if (p < 1 || p > 16) return std::nullopt;
  const int bits = p - 1;
  if ((bits & (2 | 8)) != 0) return Modifier::kAlt;
  if ((bits & 4) != 0) return Modifier::kCtrl;
  if ((bits & 1) != 0) return Modifier::kShift;
  return Modifier::kNone;
}

// Alt with a character key: the PC gives the key's scan code alone. Letters count in either
// case; characters without an Alt code give no key.
struct AltEntry {
  char ch;
  int scan;
};
constexpr std::array kAltKeys = {
    AltEntry{'q', 16},  AltEntry{'w', 17},  AltEntry{'e', 18},  AltEntry{'r', 19},  AltEntry{'t', 20},
    AltEntry{'y', 21},  AltEntry{'u', 22},  AltEntry{'i', 23},  AltEntry{'o', 24},  AltEntry{'p', 25},
    AltEntry{'[', 26},  AltEntry{']', 27},  AltEntry{'a', 30},  AltEntry{'s', 31},  AltEntry{'d', 32},
    AltEntry{'f', 33},  AltEntry{'g', 34},  AltEntry{'h', 35},  AltEntry{'j', 36},  AltEntry{'k', 37},
    AltEntry{'l', 38},  AltEntry{';', 39},  AltEntry{'\'', 40}, AltEntry{'`', 41},  AltEntry{'\\', 43},
    AltEntry{'z', 44},  AltEntry{'x', 45},  AltEntry{'c', 46},  AltEntry{'v', 47},  AltEntry{'b', 48},
    AltEntry{'n', 49},  AltEntry{'m', 50},  AltEntry{',', 51},  AltEntry{'.', 52},  AltEntry{'/', 53},
    AltEntry{'1', 120}, AltEntry{'2', 121}, AltEntry{'3', 122}, AltEntry{'4', 123}, AltEntry{'5', 124},
    AltEntry{'6', 125}, AltEntry{'7', 126}, AltEntry{'8', 127}, AltEntry{'9', 128}, AltEntry{'0', 129},
    AltEntry{'-', 130}, AltEntry{'=', 131},
};

KeyText altKey(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  auto it = std::find_if(kAltKeys.begin(), kAltKeys.end(), [c](const AltEntry& e) { return e.ch == c; });
  return it == kAltKeys.end() ? KeyText{} : specialKey(it->scan);
}

struct CursesEntry {
  int code;
  int scan;  // a special key, or 0 for the character below
  char ch = 0;
};

// Keypad corners stand for the cursor keys they carry on a PC keypad; curses' shifted cursor
// and editing keys are the plain ones, as Shift leaves those keys alone on the PC. The keypad
// centre and everything else curses may report are not keys of the program.
const std::array kCursesKeys = {
    CursesEntry{KEY_F(1), scan::kF1},
    CursesEntry{KEY_F(2), scan::kF1 + 1},
    CursesEntry{KEY_F(3), scan::kF1 + 2},
    CursesEntry{KEY_F(4), scan::kF1 + 3},
    CursesEntry{KEY_F(5), scan::kF1 + 4},
    CursesEntry{KEY_F(6), scan::kF1 + 5},
    CursesEntry{KEY_F(7), scan::kF1 + 6},
    CursesEntry{KEY_F(8), scan::kF1 + 7},
    CursesEntry{KEY_F(9), scan::kF1 + 8},
    CursesEntry{KEY_F(10), scan::kF1 + 9},
    CursesEntry{KEY_F(11), scan::kF11},
    CursesEntry{KEY_F(12), scan::kF12},
    CursesEntry{KEY_HOME, scan::kHome},
    CursesEntry{KEY_FIND, scan::kHome},
    CursesEntry{KEY_A1, scan::kHome},
    CursesEntry{KEY_SHOME, scan::kHome},
    CursesEntry{KEY_UP, scan::kUp},
    CursesEntry{KEY_SR, scan::kUp},
    CursesEntry{KEY_PPAGE, scan::kPageUp},
    CursesEntry{KEY_A3, scan::kPageUp},
    CursesEntry{KEY_SPREVIOUS, scan::kPageUp},
    CursesEntry{KEY_LEFT, scan::kLeft},
    CursesEntry{KEY_SLEFT, scan::kLeft},
    CursesEntry{KEY_RIGHT, scan::kRight},
    CursesEntry{KEY_SRIGHT, scan::kRight},
    CursesEntry{KEY_END, scan::kEnd},
    CursesEntry{KEY_SELECT, scan::kEnd},
    CursesEntry{KEY_C1, scan::kEnd},
    CursesEntry{KEY_SEND, scan::kEnd},
    CursesEntry{KEY_DOWN, scan::kDown},
    CursesEntry{KEY_SF, scan::kDown},
    CursesEntry{KEY_NPAGE, scan::kPageDown},
    CursesEntry{KEY_C3, scan::kPageDown},
    CursesEntry{KEY_SNEXT, scan::kPageDown},
    CursesEntry{KEY_IC, scan::kInsert},
    CursesEntry{KEY_SIC, scan::kInsert},
    CursesEntry{KEY_DC, scan::kDelete},
    CursesEntry{KEY_SDC, scan::kDelete},
    CursesEntry{KEY_BTAB, kBackTabScan},
    CursesEntry{KEY_ENTER, 0, kEnter},
    CursesEntry{KEY_BACKSPACE, 0, kBackspace},
};

// Function keys beyond F12 are, by the xterm convention the terminal database follows, F1 to
// F12 with modifiers: 13-24 Shift, 25-36 Ctrl, 37-48 Ctrl-Shift, 49-60 Alt, 61-63 Alt-Shift.
KeyText highFunctionKey(int n) {
  if (n < 13 || n > 63) return {};
  static constexpr std::array<Modifier, 5> kByDozen = {Modifier::kShift, Modifier::kCtrl, Modifier::kCtrl,
                                                       Modifier::kAlt, Modifier::kAlt};
  const int base = (n - 1) % 12;  // 0 is F1
  const int plain = base < 10 ? scan::kF1 + base : (base == 10 ? scan::kF11 : scan::kF12);
  return modifiedKey(plain, kByDozen[static_cast<std::size_t>((n - 13) / 12)]);
}

// The key capabilities' names the terminal database gives the cursor and editing keys with
// modifiers: kUP5 is Up with modifier parameter 5 (Ctrl), kDC3 Del with 3 (Alt).
struct NamedKey {
  std::string_view name;
  int scan;
};
constexpr std::array kNamedKeys = {
    NamedKey{"kUP", scan::kUp},      NamedKey{"kDN", scan::kDown},      NamedKey{"kLFT", scan::kLeft},
    NamedKey{"kRIT", scan::kRight},  NamedKey{"kHOM", scan::kHome},     NamedKey{"kEND", scan::kEnd},
    NamedKey{"kPRV", scan::kPageUp}, NamedKey{"kNXT", scan::kPageDown}, NamedKey{"kIC", scan::kInsert},
    NamedKey{"kDC", scan::kDelete},
};

// The numbers of a CSI or SS3 parameter string ("1;5", "15;2", ""), at most two of them;
// nothing when it holds anything else (private markers, more fields).
struct Params {
  int count = 0;
  std::array<int, 2> value{1, 1};  // an empty field counts as 1
};
std::optional<Params> parseParams(std::string_view text) {
  Params p;
  if (text.empty()) return p;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    if (p.count == 2) return std::nullopt;
    const std::string_view field = text.substr(start, end - start);
    if (!field.empty()) {
      int v = 0;
      auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
      if (ec != std::errc{} || ptr != field.data() + field.size()) return std::nullopt;
      p.value[static_cast<std::size_t>(p.count)] = v;
    }
    ++p.count;
    if (end == text.size()) return p;
    start = end + 1;
  }
}

// Final letters of CSI and SS3 sequences that are keys whatever the terminal: cursor keys,
// Home and End, F1-F4.
struct LetterKey {
  char final;
  int scan;
};
constexpr std::array kLetterKeys = {
    LetterKey{'A', scan::kUp},     LetterKey{'B', scan::kDown},   LetterKey{'C', scan::kRight},
    LetterKey{'D', scan::kLeft},   LetterKey{'H', scan::kHome},   LetterKey{'F', scan::kEnd},
    LetterKey{'P', scan::kF1},     LetterKey{'Q', scan::kF1 + 1}, LetterKey{'R', scan::kF1 + 2},
    LetterKey{'S', scan::kF1 + 3}, LetterKey{'Z', kBackTabScan},
};

// VT220 style keys: CSI number ~.
struct TildeKey {
  int number;
  int scan;
};
constexpr std::array kTildeKeys = {
    TildeKey{1, scan::kHome},    TildeKey{2, scan::kInsert},   TildeKey{3, scan::kDelete},  TildeKey{4, scan::kEnd},
    TildeKey{5, scan::kPageUp},  TildeKey{6, scan::kPageDown}, TildeKey{7, scan::kHome},    TildeKey{8, scan::kEnd},
    TildeKey{11, scan::kF1},     TildeKey{12, scan::kF1 + 1},  TildeKey{13, scan::kF1 + 2}, TildeKey{14, scan::kF1 + 3},
    TildeKey{15, scan::kF1 + 4}, TildeKey{17, scan::kF1 + 5},  TildeKey{18, scan::kF1 + 6}, TildeKey{19, scan::kF1 + 7},
    TildeKey{20, scan::kF1 + 8}, TildeKey{21, scan::kF1 + 9},  TildeKey{23, scan::kF11},    TildeKey{24, scan::kF12},
};

// SS3 finals of the numeric keypad in application mode: the characters printed on its keys.
struct KeypadKey {
  char final;
  char ch;
};
constexpr std::array kKeypadKeys = {
    KeypadKey{'M', kEnter}, KeypadKey{'X', '='}, KeypadKey{'j', '*'}, KeypadKey{'k', '+'}, KeypadKey{'l', ','},
    KeypadKey{'m', '-'},    KeypadKey{'n', '.'}, KeypadKey{'o', '/'}, KeypadKey{'p', '0'}, KeypadKey{'q', '1'},
    KeypadKey{'r', '2'},    KeypadKey{'s', '3'}, KeypadKey{'t', '4'}, KeypadKey{'u', '5'}, KeypadKey{'v', '6'},
    KeypadKey{'w', '7'},    KeypadKey{'x', '8'}, KeypadKey{'y', '9'},
};

std::optional<int> letterKeyScan(char final) {
  auto it =
      std::find_if(kLetterKeys.begin(), kLetterKeys.end(), [final](const LetterKey& k) { return k.final == final; });
  if (it == kLetterKeys.end()) return std::nullopt;
  return it->scan;
}

// Longer parameter strings than this are nothing a key sends; the sequence is swallowed.
constexpr std::size_t kMaxParams = 16;

bool isCsiParam(std::uint32_t c) { return c >= 0x20 && c <= 0x3F; }
bool isCsiFinal(std::uint32_t c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

KeyText keyForCapabilityName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (name.substr(0, k.name.size()) != k.name) continue;
    const std::string_view rest = name.substr(k.name.size());
    if (rest.empty()) return modifiedKey(k.scan, Modifier::kShift);
    if (rest.size() != 1 || rest[0] < '2' || rest[0] > '9') return {};
    return modifiedKey(k.scan, *modifierFromParameter(rest[0] - '0'));
  }
  return {};
}

KeyText keyForCursesCode(int code) {
  auto it =
      std::find_if(kCursesKeys.begin(), kCursesKeys.end(), [code](const CursesEntry& e) { return e.code == code; });
  if (it != kCursesKeys.end()) return it->scan != 0 ? specialKey(it->scan) : charKey(it->ch);
  if (code >= KEY_F(13) && code <= KEY_F(63)) return highFunctionKey(code - KEY_F0);
  if (code > KEY_MAX) {
    // Curses numbers the terminal's extra key capabilities itself, past its own codes.
    const char* name = ::keyname(code);
    if (name != nullptr) return keyForCapabilityName(name);
  }
  return {};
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
  } else {
    ++refused_;
  }
}

void KeyDecoder::afterEsc(TermInput in, std::vector<KeyText>& out) {
  const bool isChar = in.kind == TermInput::Kind::kChar;
  const std::uint32_t c = in.value;
  if (isChar && (c == '[' || c == 'O')) {
    beginSequence(c == '[' ? State::kCsi : State::kSs3);
    return;
  }
  state_ = State::kGround;
  if (isChar && c > 0x20 && c < 0x7F) {
    // Alt with a character key. One the PC has no Alt code for gives nothing, so no stray
    // character of it reaches a screen.
    KeyText k = altKey(static_cast<char>(c));
    if (!k.empty()) out.push_back(k);
    return;
  }
  // The Esc key, then something no Alt sequence holds (a control key, a key code, another
  // Esc, a character beyond ASCII): read afresh, so a quick Esc and Enter are both kept.
  out.push_back(charKey(kEscape));
  ground(in, out);
}

void KeyDecoder::beginSequence(State introduced) {
  state_ = introduced;
  params_.clear();
  overlong_ = false;
}

void KeyDecoder::sequenceByte(TermInput in, std::vector<KeyText>& out) {
  const bool isChar = in.kind == TermInput::Kind::kChar;
  const std::uint32_t c = in.value;
  if (isChar && isCsiParam(c)) {
    // A modified key's numbers, decided at the final byte. Beyond kMaxParams the sequence is
    // nothing a key sends: it is read to its final byte all the same and swallowed whole, so
    // none of its bytes comes out as a key.
    if (params_.size() < kMaxParams)
      params_.push_back(static_cast<char>(c));
    else
      overlong_ = true;
  } else if (isChar && isCsiFinal(c)) {
    if (state_ == State::kCsi && c == '[' && params_.empty())
      state_ = State::kLinuxFunction;  // the Linux console's F1-F5: Esc [ [ A .. E
    else
      finishSequence(static_cast<char>(c), out);
  } else {
    // Something no sequence holds: the sequence is dropped, the input read afresh.
    state_ = State::kGround;
    ground(in, out);
  }
}

void KeyDecoder::finishSequence(char final, std::vector<KeyText>& out) {
  const bool csi = state_ == State::kCsi;
  state_ = State::kGround;
  // The terminal's answers to the program's questions; a device attributes answer may be long
  // (CSI ? 62 ; 1 ; 2 ; ... c), overlong included. A size answer, like every other sequence of
  // three numbers, is no key and is swallowed by finishCsi.
  if (csi && final == 'c' && params_.starts_with('?')) {
    deviceAttributes_ = true;
    return;
  }
  if (overlong_) return;
  if (csi)
    finishCsi(final, out);
  else
    finishSs3(final, out);
}

void KeyDecoder::finishCsi(char final, std::vector<KeyText>& out) {
  const std::optional<Params> p = parseParams(params_);
  if (!p) return;
  const std::optional<Modifier> m = p->count == 2 ? modifierFromParameter(p->value[1]) : Modifier::kNone;
  if (!m) return;
  if (final == '~') {
    if (p->count == 0) return;
    auto it =
        std::find_if(kTildeKeys.begin(), kTildeKeys.end(), [&](const TildeKey& k) { return k.number == p->value[0]; });
    if (it != kTildeKeys.end()) out.push_back(modifiedKey(it->scan, *m));
    return;
  }
  // Letter keys take no number of their own: none, or a 1 before the modifier.
  if (p->value[0] != 1) return;
  if (auto scanCode = letterKeyScan(final)) out.push_back(modifiedKey(*scanCode, *m));
}

void KeyDecoder::finishSs3(char final, std::vector<KeyText>& out) {
  if (params_.empty()) {
    if (auto scanCode = letterKeyScan(final)) {
      out.push_back(specialKey(*scanCode));
      return;
    }
    auto it =
        std::find_if(kKeypadKeys.begin(), kKeypadKeys.end(), [final](const KeypadKey& k) { return k.final == final; });
    if (it != kKeypadKeys.end()) out.push_back(charKey(it->ch));
    return;
  }
  // Some terminals put the modifier into SS3 as well: Esc O 5 A, Esc O 1 ; 5 A. Keypad
  // characters with a modifier are swallowed.
  const std::optional<Params> p = parseParams(params_);
  if (!p) return;
  const int modifierParam = p->count == 2 ? p->value[1] : p->value[0];
  if (p->count == 2 && p->value[0] != 1) return;
  const std::optional<Modifier> m = modifierFromParameter(modifierParam);
  if (!m) return;
  if (auto scanCode = letterKeyScan(final)) out.push_back(modifiedKey(*scanCode, *m));
}

void KeyDecoder::feed(TermInput in, std::vector<KeyText>& out) {
  const bool isChar = in.kind == TermInput::Kind::kChar;
  const std::uint32_t c = in.value;
  switch (state_) {
    case State::kGround:
      ground(in, out);
      return;
    case State::kAfterEsc:
      afterEsc(in, out);
      return;
    case State::kCsi:
    case State::kSs3:
      sequenceByte(in, out);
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
  // An Esc alone is the Esc key; Esc [ and Esc O alone are Alt with [ and with O. A
  // sequence cut short after that is dropped.
  if (state_ == State::kAfterEsc) out.push_back(charKey(kEscape));
  if (state_ == State::kCsi && params_.empty()) out.push_back(altKey('['));
  if (state_ == State::kSs3 && params_.empty()) out.push_back(altKey('o'));
  state_ = State::kGround;
}

}  // namespace sl::platform
