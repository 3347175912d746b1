// What the painter needs to know of a terminal: its terminfo strings and flags. The strings
// are kept as the database has them, padding ("$<5>") taken out: the painter writes its
// bytes itself, so padding would show.
#pragma once

#include <string>

namespace sl::platform {

struct TermCaps {
  bool autoMargin = false;        // am: writing the last column wraps
  bool newlineGlitch = false;     // xenl: ...but only when the next character comes
  bool backColorErase = false;    // bce: erased cells take the background color
  bool moveInAttributes = false;  // msgr: the cursor may move while attributes are on
  // The tty passes a line feed through as it is (no carriage return added), so a line
  // feed that is the cursor-down string keeps the column.
  bool lineFeedKeepsColumn = true;
  int colors = 0;  // colors#
  int pairs = 0;   // pairs#

  // Cursor movement. Parametrised strings take terminfo's %-language (expandCap).
  std::string cup, home, hpa, vpa, cuf, cuf1, cub, cub1, cuu, cuu1, cud, cud1, cr;
  // Erasing, and inserting a character (ich1, ich or the insert mode smir/rmir).
  std::string clear, ed, el, ech, ich1, ich, smir, rmir;
  // Looks.
  std::string sgr0, bold, blink, rev, setaf, setab, setf, setb, op;
  // The line-drawing set.
  std::string smacs, rmacs, enacs, acsc;
  // Cursor visibility, margins, the bell, and what leaves full-screen mode and enters it
  // again after a stop.
  std::string civis, cnorm, rmam, smam, bel, flash, rmkx, rmcup, smkx, smcup;
};

// The capabilities of the terminal curses has set up.
TermCaps capsOfTerminal();

// A capability's text without padding.
std::string withoutPadding(const char* text);

// A parametrised capability with its parameters filled in; empty for an empty capability.
std::string expandCap(const std::string& cap, int p1, int p2 = 0);

}  // namespace sl::platform
