// Reading the terminal's capabilities from the terminfo database curses has loaded.
#include "platform/terminal/terminal_caps.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <termios.h>
#include <unistd.h>
#include <array>
#include <charconv>
#include <cstring>

namespace sl::platform {
namespace {

std::string str(const char* name) {
  char* s = ::tigetstr(const_cast<char*>(name));
  // tigetstr() gives null for a string the terminal lacks and -1 for a name that is no string
  // capability; both become empty.
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(s);
}

bool flag(const char* name) { return ::tigetflag(const_cast<char*>(name)) > 0; }

int number(const char* name) {
  const int n = ::tigetnum(const_cast<char*>(name));
  return n > 0 ? n : 0;
}

}  // namespace

std::string withoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        // Leaves p on the '>', and the loop's own step moves past it: "a$<5>b" becomes "ab".
        // Without a closing '>' the characters are kept as text.
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

namespace {

// The form most terminals' cursor moves and erases take ("ESC [ %i%p1%d ; %p2%d H"):
// characters as they are, "%%", "%i" (both parameters counted from 1 from there on), "%p1" or
// "%p2" pushed and "%d" printing what was pushed last, worked out as tiparm works them out. The
// painter prices its candidate moves by their length, so this is the most frequent call of a
// paint, and tiparm's interpreter cost most of it. False for any other form, which tiparm
// then works out.
bool expandPlain(const std::string& cap, int p1, int p2, std::string& out) {
  std::array<char, 64> text;  // a move or an erase is a few bytes; a longer one is tiparm's
  std::size_t length = 0;
  std::array<int, 2> pushed{};
  std::size_t depth = 0;
  for (std::size_t i = 0; i < cap.size(); ++i) {
    if (length + 12 > text.size()) return false;  // room for the longest number, "-2147483648"
    if (cap[i] != '%') {
      text[length++] = cap[i];
      continue;
    }
    if (++i == cap.size()) return false;
    switch (cap[i]) {
      case '%':
        text[length++] = '%';
        break;
      case 'i':
        ++p1;
        ++p2;
        break;
      case 'p':
        if (++i == cap.size() || (cap[i] != '1' && cap[i] != '2') || depth == pushed.size()) return false;
        pushed[depth++] = cap[i] == '1' ? p1 : p2;
        break;
      case 'd':
        if (depth == 0) return false;
        length = static_cast<std::size_t>(
            std::to_chars(text.data() + length, text.data() + text.size(), pushed[--depth]).ptr - text.data());
        break;
      default:
        return false;
    }
  }
  out.assign(text.data(), length);
  return true;
}

}  // namespace

std::string expandCap(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return {};
  if (std::string plain; expandPlain(cap, p1, p2, plain))
    return plain.find("$<") == std::string::npos ? plain : withoutPadding(plain.c_str());
  const char* s = ::tiparm(cap.c_str(), p1, p2);
  return s == nullptr ? std::string() : withoutPadding(s);
}

TermCaps capsOfTerminal() {
  TermCaps c;
  c.autoMargin = flag("am");
  c.newlineGlitch = flag("xenl");
  c.backColorErase = flag("bce");
  c.moveInAttributes = flag("msgr");
  c.colors = number("colors");
  c.pairs = number("pairs");
  c.cup = str("cup");
  c.home = str("home");
  c.hpa = str("hpa");
  c.vpa = str("vpa");
  c.cuf = str("cuf");
  c.cuf1 = str("cuf1");
  c.cub = str("cub");
  c.cub1 = str("cub1");
  if (c.cub1.empty() && flag("bs")) c.cub1.assign(1, '\b');
  c.cuu = str("cuu");
  c.cuu1 = str("cuu1");
  c.cud = str("cud");
  c.cud1 = str("cud1");
  c.cr = str("cr");
  c.clear = str("clear");
  c.ed = str("ed");
  c.el = str("el");
  c.ech = str("ech");
  c.ich1 = str("ich1");
  c.ich = str("ich");
  c.smir = str("smir");
  c.rmir = str("rmir");
  c.sgr0 = str("sgr0");
  c.bold = str("bold");
  c.blink = str("blink");
  c.rev = str("rev");
  c.setaf = str("setaf");
  c.setab = str("setab");
  c.setf = str("setf");
  c.setb = str("setb");
  c.op = str("op");
  c.smacs = str("smacs");
  c.rmacs = str("rmacs");
  c.enacs = str("enacs");
  c.acsc = str("acsc");
  c.civis = str("civis");
  c.cnorm = str("cnorm");
  c.rmam = str("rmam");
  c.smam = str("smam");
  c.bel = str("bel");
  c.flash = str("flash");
  c.rmkx = str("rmkx");
  c.rmcup = str("rmcup");
  c.smkx = str("smkx");
  c.smcup = str("smcup");
  // A tty that turns a line feed into a carriage return and a line feed would take the
  // cursor to column 1 on every line feed.
  termios t{};
  // Either flag being off is enough, since ONLCR acts only under OPOST. If standard output is no
  // terminal the call fails and the default, true, stays.
  if (::tcgetattr(STDOUT_FILENO, &t) == 0) c.lineFeedKeepsColumn = (t.c_oflag & OPOST) == 0 || (t.c_oflag & ONLCR) == 0;
  return c;
}

}  // namespace sl::platform
