// Tests of the terminal's key decoding: curses codes, escape sequences, characters.
#include "platform/terminal/terminal_keys.h"

#include "testing/case_names.h"

// Runs KeyDecoder and keyForCapabilityName over written-out input and compares the key texts that
// come back. Tables of cases feed one assertion each: a row's characters or curses codes pass
// through a fresh decoder as one burst, a pause settles whatever is still pending, and the whole
// result is compared in order. Separate tests hold on to their decoder, because they also look at
// its state or the device attributes flag. The last test sweeps generated sequences instead of
// listing them. NCURSES_NOMACROS keeps curses.h from defining its function-like macros, whose
// short names would clash with C++ code.
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl::platform {
namespace {

// Input as a test writes it: "\x1b[A" is characters, codes come separately.
std::vector<TermInput> chars(std::u32string_view text) {
  std::vector<TermInput> in;
  for (char32_t c : text) in.push_back(TermInput::ch(static_cast<std::uint32_t>(c)));
  return in;
}

// Feeds the input as one burst followed by a pause.
std::vector<KeyText> decode(const std::vector<TermInput>& in) {
  // A new decoder for each call, so an unfinished sequence in one case cannot leak into the next.
  KeyDecoder d;
  std::vector<KeyText> out;
  for (const TermInput& i : in) d.feed(i, out);
  // The pause decides input that is ambiguous until nothing more follows. "\x1b" becomes the Esc
  // key here and "\x1b[" becomes Alt-[; without this call both would stay pending and give no key.
  d.pause(out);
  return out;
}

// Gives a braced list a type, which EXPECT_EQ needs to compare it with a vector. keys({}) is the
// empty list, for input that must give no key.
std::vector<KeyText> keys(std::initializer_list<KeyText> k) { return k; }

struct Case {
  // Serves both as the source of the test's name and as the failure message. GoogleTest wants
  // distinct names within a suite, so give each row its own description.
  const char* what;
  std::vector<TermInput> input;
  // The complete output in order; an empty list states that the input is swallowed or refused.
  std::vector<KeyText> expected;
};

class KeyDecoding : public ::testing::TestWithParam<Case> {};

// Comparing whole vectors makes a stray extra key fail as surely as a missing or misplaced one.
TEST_P(KeyDecoding, GivesTheKeyTexts) { EXPECT_EQ(decode(GetParam().input), GetParam().expected) << GetParam().what; }

// Rows about swallowed input often end in an ordinary character, such as the x after "\x1bO5p", to
// prove that decoding resumes right behind the sequence. Different routes must agree: KEY_F(25),
// "\x1bO5P" and the sixteen-byte "00000000000001;5" before P are each expected as scan code 94.
// The literal for Alt-5 is split in two because a hex escape takes in every hex digit after it, so
// "\x1b5" would be one character.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecoding,
    ::testing::Values(
        Case{"letters and digits as typed", chars(U"aZ5y"), keys({"a", "Z", "5", "y"})},
        Case{"carriage return is Enter", chars(U"\r"), keys({"\r"})},
        Case{"line feed is Enter too", chars(U"\n"), keys({"\r"})},
        Case{"curses' Enter", {TermInput::code(KEY_ENTER)}, keys({"\r"})},
        Case{"DEL is Backspace", chars(U"\x7f"), keys({"\b"})}, Case{"Ctrl-H is Backspace", chars(U"\b"), keys({"\b"})},
        Case{"curses' Backspace", {TermInput::code(KEY_BACKSPACE)}, keys({"\b"})},
        Case{"Ctrl letters as control codes", chars(U"\x01\x03\x1a\t"), keys({"\x01", "\x03", "\x1a", "\t"})},
        Case{"Ctrl-Space is no key", chars(std::u32string(1, U'\0')), keys({})},
        Case{"F1, F10, F11, F12",
             {TermInput::code(KEY_F(1)), TermInput::code(KEY_F(10)), TermInput::code(KEY_F(11)),
              TermInput::code(KEY_F(12))},
             keys({specialKey(59), specialKey(68), specialKey(133), specialKey(134)})},
        Case{
            "cursor keys",
            {TermInput::code(KEY_UP), TermInput::code(KEY_DOWN), TermInput::code(KEY_LEFT), TermInput::code(KEY_RIGHT)},
            keys({specialKey(72), specialKey(80), specialKey(75), specialKey(77)})},
        Case{"Home, End, PgUp, PgDn, Ins, Del",
             {TermInput::code(KEY_HOME), TermInput::code(KEY_END), TermInput::code(KEY_PPAGE),
              TermInput::code(KEY_NPAGE), TermInput::code(KEY_IC), TermInput::code(KEY_DC)},
             keys({specialKey(71), specialKey(79), specialKey(73), specialKey(81), specialKey(82), specialKey(83)})},
        Case{"curses codes the program has no key for",
             {TermInput::code(KEY_MOUSE), TermInput::code(KEY_RESIZE), TermInput::code(KEY_B2),
              TermInput::code(KEY_F(64)), TermInput::code(KEY_MAX + 40)},
             keys({})},
        Case{
            "curses' shifted cursor and editing keys are the plain ones, as on the PC",
            {TermInput::code(KEY_SR), TermInput::code(KEY_SLEFT), TermInput::code(KEY_SDC), TermInput::code(KEY_SHOME)},
            keys({specialKey(72), specialKey(75), specialKey(83), specialKey(71)})},
        Case{"function keys past F12 are F1-F12 with Shift, Ctrl, Alt",
             {TermInput::code(KEY_F(13)), TermInput::code(KEY_F(17)), TermInput::code(KEY_F(24)),
              TermInput::code(KEY_F(25)), TermInput::code(KEY_F(37)), TermInput::code(KEY_F(49)),
              TermInput::code(KEY_F(60)), TermInput::code(KEY_F(63))},
             keys({specialKey(84), specialKey(88), specialKey(136), specialKey(94), specialKey(94), specialKey(104),
                   specialKey(140), specialKey(106)})},
        Case{"Esc alone", chars(U"\x1b"), keys({"\x1b"})},
        Case{"two Esc keys", chars(U"\x1b\x1b"), keys({"\x1b", "\x1b"})},
        Case{"CSI cursor keys", chars(U"\x1b[A\x1b[B\x1b[C\x1b[D"),
             keys({specialKey(72), specialKey(80), specialKey(77), specialKey(75)})},
        Case{"SS3 cursor keys and F1-F4", chars(U"\x1bOA\x1bOH\x1bOP\x1bOS"),
             keys({specialKey(72), specialKey(71), specialKey(59), specialKey(62)})},
        Case{"VT220 editing keys", chars(U"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~"),
             keys({specialKey(71), specialKey(82), specialKey(83), specialKey(79), specialKey(73), specialKey(81)})},
        Case{"VT220 function keys", chars(U"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~"),
             keys({specialKey(59), specialKey(63), specialKey(64), specialKey(68), specialKey(133), specialKey(134)})},
        Case{"Linux console F1 and F5", chars(U"\x1b[[A\x1b[[E"), keys({specialKey(59), specialKey(63)})},
        Case{"keypad in application mode gives its characters", chars(U"\x1bOq\x1bOy\x1bOM\x1bOk"),
             keys({"1", "9", "\r", "+"})},
        Case{"cursor keys with Ctrl, Alt, Shift, Ctrl-Shift", chars(U"\x1b[1;5A\x1b[1;3D\x1b[1;2H\x1b[1;6Cx"),
             keys({specialKey(141), specialKey(155), specialKey(71), specialKey(116), "x"})},
        Case{"VT220 keys with Shift, Ctrl, Alt, Meta", chars(U"\x1b[15;2~\x1b[3;5~\x1b[24;3~\x1b[6;9~"),
             keys({specialKey(88), specialKey(147), specialKey(140), specialKey(161)})},
        Case{"SS3 keys with a modifier; keypad characters with one are swallowed", chars(U"\x1bO5P\x1bO1;2Q\x1bO5px"),
             keys({specialKey(94), specialKey(85), "x"})},
        Case{"unknown CSI sequences are swallowed",
             chars(U"\x1b[99~\x1b[?1;2c\x1b[1;2;3A\x1b[2;99~\x1b[12;40R\x1b[5A5"), keys({"5"})},
        Case{"Alt with a letter or digit is its PC key",
             chars(U"\x1bx\x1bY\x1bm\x1b"
                   U"5"),
             keys({specialKey(45), specialKey(21), specialKey(50), specialKey(124)})},
        Case{"Alt with a character that has no Alt key gives nothing", chars(U"\x1b!\x1b~7"), keys({"7"})},
        Case{"Esc straight before a control key keeps both", chars(U"\x1b\r\x1b\t"),
             keys({"\x1b", "\r", "\x1b", "\t"})},
        Case{"Esc [ alone is Alt-[", chars(U"\x1b["), keys({specialKey(26)})},
        Case{"Esc O alone is Alt-O", chars(U"\x1bO"), keys({specialKey(24)})},
        // Sixteen parameter bytes are the most a sequence keeps; one more and it is swallowed
        // to its final byte, the same in CSI and SS3, so no digit of it comes out as a key.
        Case{"sixteen parameter bytes are read, CSI and SS3 alike",
             chars(U"\x1b[00000000000001;5P\x1bO00000000000001;5P"), keys({specialKey(94), specialKey(94)})},
        Case{"seventeen are swallowed whole, CSI and SS3 alike",
             chars(U"\x1b[000000000000001;5Px\x1bO000000000000001;5Px"), keys({"x", "x"})},
        Case{"overlong CSI parameters are swallowed", chars(U"\x1b[11111111111111111111111111111;1~M"), keys({"M"})},
        Case{"overlong SS3 parameters are swallowed", chars(U"\x1bO11111111111111111111111111111PM"), keys({"M"})},
        Case{"an overlong sequence cut short by a pause leaves nothing", chars(U"\x1bO11111111111111111111111111111"),
             keys({})},
        Case{"a control character ends a broken sequence and counts", chars(U"\x1b[1\r"), keys({"\r"})},
        Case{"an Esc inside a sequence starts a new one", chars(U"\x1b[1\x1b[A"), keys({specialKey(72)})},
        Case{"accented letter as its code page character", chars(U"\u00e9\u00c7"), keys({"\x82", "\x80"})},
        Case{"box character typed", chars(U"\u2502"), keys({"\xb3"})},
        Case{"symbols of the control range are refused, not control keys", chars(U"\u263a\u2302a"), keys({"a"})},
        Case{"characters outside the code page are refused", chars(U"\u4e2d\u0080\U0001F600b"), keys({"b"})}),
    sl::testing::namedBy(&Case::what));

// The terminal's answers to the start-up's questions are no keys, whenever they come and
// however long: the size answer is swallowed, the device attributes answer noted once.
TEST(KeyDecoder, TheTerminalsAnswersAreNoKeys) {
  struct AnswerCase {
    const char* what;
    // A view is enough, since the rows point at string literals, which outlive the test.
    std::u32string_view input;
    std::vector<KeyText> typed;  // the keys among the answers
    bool attributes;
  };
  // The long attributes answer has 32 parameter bytes, twice the sixteen a sequence keeps, and
  // must still be noted although it is overlong. In the last row the 5 and the m stand directly
  // behind an answer's final byte and must come through as typed keys.
  const AnswerCase cases[] = {
      {"a size answer", U"\x1b[8;24;80t", {}, false},
      {"tmux's size answer, sides swapped", U"\x1b[8;80;24t", {}, false},
      {"a short attributes answer", U"\x1b[?1;2c", {}, true},
      {"xterm's long attributes answer", U"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {}, true},
      {"both, among keys", U"y\x1b[8;24;80t5\x1b[?62;22cm", {"y", "5", "m"}, true},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // decode() would discard its decoder, and the flag has to be read from it afterwards.
    KeyDecoder d;
    std::vector<KeyText> out;
    for (char32_t ch : c.input) d.feed(TermInput::ch(static_cast<std::uint32_t>(ch)), out);
    d.pause(out);
    EXPECT_EQ(out, c.typed);
    EXPECT_EQ(d.takeDeviceAttributes(), c.attributes);
    // Taking the flag also clears it, so a second take gives false even where an answer came.
    EXPECT_FALSE(d.takeDeviceAttributes());
  }
}

TEST(KeyDecoder, CutShortSequenceIsDroppedAtThePause) {
  KeyDecoder d;
  std::vector<KeyText> out;
  // Stops after a parameter byte, with no final byte to say which key it is.
  for (char32_t c : std::u32string_view(U"\x1b[1")) d.feed(TermInput::ch(static_cast<std::uint32_t>(c)), out);
  EXPECT_TRUE(d.midSequence());
  d.pause(out);
  EXPECT_FALSE(d.midSequence());
  // If the pause had left the sequence open, this 5 would join the waiting 1 as a parameter and no
  // key would come out.
  d.feed(TermInput::ch('5'), out);
  EXPECT_EQ(out, keys({"5"}));
}

struct NameCase {
  const char* name;
  // Empty for a name that must give no key.
  KeyText expected;
};

class CapabilityNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CapabilityNames, GiveThePcKey) { EXPECT_EQ(keyForCapabilityName(GetParam().name), GetParam().expected); }

// The digit at the end of a name is the modifier, numbered as in the escape sequences: kUP5
// expects 141 just as "\x1b[1;5A" does, and kRIT6 expects 116 like "\x1b[1;6C". No digit means the
// plain key. A suffix that is not a digit (kUPx) or has two of them (kUP10) gives no key.
INSTANTIATE_TEST_SUITE_P(Table, CapabilityNames,
                         ::testing::Values(NameCase{"kUP5", specialKey(141)}, NameCase{"kDN3", specialKey(160)},
                                           NameCase{"kLFT", specialKey(75)}, NameCase{"kRIT6", specialKey(116)},
                                           NameCase{"kHOM7", specialKey(151)}, NameCase{"kEND5", specialKey(117)},
                                           NameCase{"kPRV5", specialKey(132)}, NameCase{"kNXT3", specialKey(161)},
                                           NameCase{"kIC5", specialKey(146)}, NameCase{"kDC", specialKey(83)},
                                           NameCase{"kUPx", {}}, NameCase{"kUP10", {}}, NameCase{"kxIN", {}},
                                           NameCase{"kf13", {}}, NameCase{"", {}}),
                         [](const ::testing::TestParamInfo<NameCase>& param) {
                           // The capability names are names already; the empty one is none.
                           const std::string_view name = param.param.name;
                           // GoogleTest does not accept an empty test name.
                           return name.empty() ? std::string("NoName") : std::string(name);
                         });

// Whatever a terminal sends after an Esc, nothing comes out that a screen would read as an
// answer: no digit, no Y, no M, no letter at all.
TEST(KeyDecoder, NoEscapeSequenceReadsAsAnAnswer) {
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    // The braces make a string of these two characters; parentheses would read the first one as a
    // repeat count.
    for (const KeyText& k : decode(chars(std::u32string{U'\x1b', c})))
      if (!isSpecialKey(k)) ADD_FAILURE() << "Alt with '" << static_cast<char>(c) << "' gave key '" << k << "'";
  }
  const char* params[] = {"", "1", "2", "1;2", "1;5", "5;5", "200", "?1", ">0;1"};
  for (const char* introducer : {"[", "O"}) {
    for (const char* p : params) {
      // The range of final bytes that can end a CSI sequence. With 2 introducers and 9 parameter
      // texts, its 63 values make 1134 sequences.
      for (int final = 0x40; final <= 0x7E; ++final) {
        std::u32string seq = U"\x1b";
        for (const char* c = introducer; *c; ++c) seq.push_back(static_cast<char32_t>(*c));
        for (const char* c = p; *c; ++c) seq.push_back(static_cast<char32_t>(*c));
        seq.push_back(static_cast<char32_t>(final));
        for (const KeyText& k : decode(chars(seq))) {
          // The one exception: SS3 without parameters is how the keypad sends its characters, so
          // "\x1bOq" rightly gives "1". With a modifier they are swallowed, hence the test for
          // empty parameters. The string_view compares text where two plain pointers would compare
          // addresses.
          const bool keypadCharacter = std::string_view(introducer) == "O" && *p == '\0';
          if (isSpecialKey(k) || keypadCharacter) continue;
          // A non-fatal failure, so one run reports every offending sequence.
          ADD_FAILURE() << "sequence ESC " << introducer << p << static_cast<char>(final) << " gave key '" << k << "'";
        }
      }
    }
  }
}

}  // namespace
}  // namespace sl::platform
