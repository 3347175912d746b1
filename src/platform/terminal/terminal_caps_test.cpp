// expandCap works the plain forms out itself and leaves the others to tiparm: whatever the
// form, it must give what tiparm gives, for forms written here and for every parametrised
// string the painter uses in the terminal types of the base terminal database.
#include "platform/terminal/terminal_caps.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace sl::platform {
namespace {

std::string byTiparm(const std::string& cap, int p1, int p2) {
  const char* s = ::tiparm(cap.c_str(), p1, p2);
  return s == nullptr ? std::string() : withoutPadding(s);
}

// Rows and columns of the screen and beyond, counts of a move, colors, and none at all.
constexpr int kParameters[] = {-1, 0, 1, 2, 7, 8, 9, 10, 15, 16, 23, 24, 25, 79, 80, 99, 100, 255, 1000};

struct Form {
  const char* what;
  const char* cap;
};

const Form kForms[] = {
    // Worked out by expandCap itself.
    {"an absolute move counted from 1", "\x1b[%i%p1%d;%p2%dH"},
    {"the column first", "\x1b[%i%p2%d;%p1%dH"},
    {"one parameter", "\x1b[%p1%dX"},
    {"percent signs", "%%%p1%d%%"},
    {"no parameter", "\x1b[H"},
    {"a parameter printed twice", "%p1%d-%p1%d"},
    {"pushed before the count from 1", "%p1%i%d;%p2%d"},
    {"two pushed, printed in turn", "%p1%p2%d;%d"},
    {"padding", "\x1b[%p1%dX$<5>"},
    {"longer than any move", "\x1b]2;a title of sixty characters, longer than any cursor move %p1%d\x07"},
    // Left to tiparm.
    {"characters with an offset", "\x1bY%p1%' '%+%c%p2%' '%+%c"},
    {"a width", "\x1b[%p1%03d;%p2%2dH"},
    {"a condition", "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"},
    {"arithmetic", "\x1b[%p1%{1}%+%dG"},
    {"nothing pushed", "a%db"},
    {"three pushed", "%p1%p2%p1%d%d%d"},
    {"a cut-short escape", "abc%"},
    {"a cut-short push", "abc%p"},
};

TEST(ExpandCap, GivesWhatTiparmGivesForEachForm) {
  for (const Form& form : kForms)
    for (int p1 : kParameters)
      for (int p2 : kParameters) EXPECT_EQ(expandCap(form.cap, p1, p2), byTiparm(form.cap, p1, p2)) << form.what;
}

TEST(ExpandCap, GivesNothingForNoCapability) { EXPECT_EQ(expandCap("", 3, 4), ""); }

// The terminal types of ncurses-base, which every system with curses has.
const char* const kTypes[] = {"ansi",   "cons25", "cygwin", "Eterm", "hurd",           "linux",         "mach",
                              "pcansi", "rxvt",   "screen", "sun",   "tmux",           "tmux-256color", "vt100",
                              "vt220",  "vt52",   "wsvt25", "xterm", "xterm-256color", "xterm-color"};
// The parametrised strings the painter and the console expand.
const char* const kCaps[] = {"cup", "hpa", "vpa",   "cuf",   "cub",  "cuu", "cud",
                             "ech", "ich", "setaf", "setab", "setf", "setb"};

TEST(ExpandCap, GivesWhatTiparmGivesForTheTerminalDatabase) {
  const int quiet = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(quiet, 0);
  int expanded = 0;
  for (const char* type : kTypes) {
    int error = 0;
    if (::setupterm(const_cast<char*>(type), quiet, &error) != OK) {
      ADD_FAILURE() << "no terminfo entry " << type;
      continue;
    }
    for (const char* name : kCaps) {
      const char* raw = ::tigetstr(const_cast<char*>(name));
      if (raw == nullptr || raw == reinterpret_cast<char*>(-1)) continue;
      const std::string cap = withoutPadding(raw);
      ++expanded;
      for (int p1 : kParameters)
        for (int p2 : kParameters)
          EXPECT_EQ(expandCap(cap, p1, p2), byTiparm(cap, p1, p2)) << type << " " << name << " " << p1 << ", " << p2;
    }
    ::del_curterm(cur_term);
  }
  ::close(quiet);
  EXPECT_GT(expanded, 100);  // the database was read
}

}  // namespace
}  // namespace sl::platform
