// The depreciation interview and the rate table each of its outcomes takes the amount from.
#include "depreciation/depreciation_interview.h"

#include "ui/bottom_prompt.h"
#include "ui/clear_screen.h"
#include "ui/number_text.h"
#include "ui/palette.h"
#include "ui/typed_line.h"
#include "ui/waits.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace sl::depreciation {
namespace {

// A method: its table and the line naming it, which depends on whether the table gives an amount.
struct Method {
  // Not owned. It is set in every row of kInterviews, and apply dereferences it without a null
  // check, so a new row must name a table too. Two methods may share one: the 35-year choices of
  // kAcrs15 and kAcrs18FullMonth both point at kAcrsSl5Ovl and differ in their texts alone.
  const RateTableFile* file;
  const char* withAmount;
  const char* withoutAmount;
};

// One straight-line choice. The period serves both as the number matched against the typed answer
// and as the key by which answeredInterview finds the method again.
struct PeriodMethod {
  int period;  // years, as the user names it
  Method method;
};

// Everything that varies between classes, so the dialogue code itself has no branches on the
// class. kCls, kAdr and kMacrs have no row in kInterviews, which is what makes holdsInterview
// false for them.
struct ClassInterview {
  DepreciationClass cls;
  Method accelerated;  // no straight-line election
  const char* classLine;
  const char* periodQuestion;
  // The periods must match those named in periodQuestion, since the answer is checked against this
  // array and not against the text. lifePeriods hands them out in this order.
  std::array<PeriodMethod, 3> periods;
};

constexpr const char* kAvailableNone = "(No depreciation available / fully depreciated)";
constexpr const char* kAvailableNoneStop = "(No depreciation available / fully depreciated.)";

// The 15-year class names its straight-line method even when the table gives nothing; the
// others fall back to their zero texts, which differ in the closing full stop.
const ClassInterview kInterviews[] = {
    {DepreciationClass::kAcrs15,
     {&kAcrsOvl, "(ACRS 15 yr Real Prop. w/o mid month convention)", kAvailableNone},
     "Your property is classified as 15 yr real property; ",
     "Which life period did you choose: 15, 35, or 45 years? ",
     {{{15,
        {&kAcrsSlOvl, "(ACRS 15 yr Real Prop, S/L 15 yrs w/o mid month conv.)",
         "(ACRS 15 yr Real Prop, S/L 15 yrs w/o mid month conv.)"}},
       {35,
        {&kAcrsSl5Ovl, "(ACRS 15 yr Real Prop, S/L 35 yrs w/o mid month conv.)",
         "(ACRS 15 yr Real Prop, S/L 35 yrs w/o mid month conv.)"}},
       {45,
        {&kAcrsSl8Ovl, "(ACRS 15 yr Real Prop, S/L 45 yrs w/o mid month conv.)",
         "(ACRS 15 yr Real Prop, S/L 45 yrs w/o mid month conv.)"}}}}},
    {DepreciationClass::kAcrs18FullMonth,
     {&kAcrs2Ovl, "(ACRS 18 yr Real Prop. w/o mid month convention)", kAvailableNone},
     "Your property is classified as 18 yr real property",
     "Which life period did you choose: 18, 35, or 45 years? ",
     {{{18, {&kAcrsSl2Ovl, "(ACRS 18 year Real Prop., S/L 18 yrs, W/O mid month convention.)", kAvailableNone}},
       {35, {&kAcrsSl5Ovl, "(ACRS 18 yr Real Prop., S/L 35 yrs, W/O mid month convention.)", kAvailableNoneStop}},
       {45, {&kAcrsSl8Ovl, "(ACRS 18 yr Real Prop., S/L 45 yrs, W/O mid month convention.)", kAvailableNoneStop}}}}},
    {DepreciationClass::kAcrs18MidMonth,
     {&kAcrs3Ovl, "(ACRS 18 yr Real Prop. w/mid month convention)", kAvailableNone},
     "Your property is classified as 18 yr real property",
     "Which life period did you choose: 18, 35, or 45 years? ",
     {{{18, {&kAcrsSl3Ovl, "(ACRS 18 yr Real Prop., S/L 18 yrs, W/mid month convention.)", kAvailableNoneStop}},
       {35, {&kAcrsSl6Ovl, "(ACRS 18 yr Real Prop., S/L 35 yrs, W/mid month convention.)", kAvailableNoneStop}},
       {45, {&kAcrsSl9Ovl, "(ACRS 18 yr Real Prop., S/L 45 yrs, W/mid month convention.)", kAvailableNoneStop}}}}},
    {DepreciationClass::kAcrs19,
     {&kAcrs4Ovl, "(ACRS 19 yr Real Prop. w/mid month convention)", kAvailableNone},
     "Your property is classified as 19 yr real property",
     "Which life period did you choose: 19, 35, or 45 years? ",
     {{{19, {&kAcrsSl4Ovl, "(ACRS 19 year Real Prop., S/L 19 yrs, W/mid month convention.)", kAvailableNone}},
       {35, {&kAcrsSl7Ovl, "(ACRS 19 yr Real Prop., S/L 35 yrs, W/mid month convention.)", kAvailableNoneStop}},
       {45, {&kAcrsSl10Ovl, "(ACRS 19 yr Real Prop., S/L 45 yrs, W/mid month convention.)", kAvailableNoneStop}}}}},
};

struct ScreenText {
  int row;
  int col;
  const char* text;
};

constexpr ScreenText kNeedMore{3, 29, "I need more information..."};
constexpr ScreenText kDeductedQuestion{5, 1, "Have you deducted depreciation on previous tax returns? (Y/N) "};
constexpr const char* kElectedQuestion = "Did you elect striaghtline depreciation before? (Y/N) ";
// The class line starts here and the period question follows on row 11, which fixes where the
// working text lands; moving this row means moving kPeriodWorkingRow too.
constexpr int kClassLineRow = 10;
constexpr int kWorkingCol = 36;
constexpr const char* kWorking = "Working...";
constexpr ScreenText kAcceleratedWorking{10, kWorkingCol, kWorking};
constexpr int kPeriodWorkingRow = 13;  // below the empty row under the period answer on row 11
constexpr int kHintCol = 31;
constexpr const char* kHint = "Enter 'M' for Menu";
constexpr int kNeedMoreSeconds = 3;

// Blinking is an amount added to the color number, so the sum goes to color() like a plain color.
constexpr int kBlinkingHighlight = ui::kHighlightColor + ui::kBlink;

enum class Answer { kMenu, kYes, kOther };

// Whatever is neither M nor Y counts as a no: the callers go on with kOther and do not repeat the
// question.
Answer readAnswer(platform::Console& con) {
  const std::string line = ui::readTypedLine(con);
  if (ui::isLetterLine(line, 'M')) return Answer::kMenu;
  if (ui::isLetterLine(line, 'Y')) return Answer::kYes;
  return Answer::kOther;
}

// The color stays set afterwards, and later prints that set none of their own rely on that.
void show(platform::CellScreen& s, const ScreenText& t, int fg) {
  s.locate(t.row, t.col);
  s.color(fg);
  s.print(t.text);
}

// Gets the amount first, because the description depends on it. With kAcrs15 and an amount of 0,
// the accelerated method is described as kAvailableNone, while its 15-year straight-line method
// still gives its own name.
DepreciationResult apply(platform::FileSystem& fs, RateTable& table, const worksheet::WorksheetRecord& record,
                         const Method& m) {
  DepreciationResult r;
  r.depreciationAmount = rateTableAmount(fs, table, record, *m.file);
  r.depreciationDescription = r.depreciationAmount != 0 ? m.withAmount : m.withoutAmount;
  return r;
}

// Throws for a class without a row, so callers that are unsure ask holdsInterview first. The
// reference is into the constant table and stays valid for the whole run.
const ClassInterview& interviewOf(DepreciationClass cls) {
  const auto* ci = std::find_if(std::begin(kInterviews), std::end(kInterviews),
                                [cls](const ClassInterview& c) { return c.cls == cls; });
  if (ci == std::end(kInterviews)) throw std::invalid_argument("no interview for this depreciation class");
  return *ci;
}

// The offered period the answer names, or nullptr. The answer's number is compared exactly,
// so "35.0" names 35; a number too large to read names none and is asked again like any
// other wrong period.
const PeriodMethod* offeredPeriod(const ClassInterview& ci, const std::string& answer) {
  const std::optional<double> value = ui::readNumberInRange(answer);
  if (!value) return nullptr;
  auto it = std::find_if(ci.periods.begin(), ci.periods.end(),
                         [&value](const PeriodMethod& p) { return *value == static_cast<double>(p.period); });
  return it == ci.periods.end() ? nullptr : &*it;
}

// The empty answer means no straight-line period, which answeredInterview takes as the accelerated
// method.
InterviewAnswer accelerated(platform::Console& con) {
  auto& s = con.screen();
  ui::clearScreen(s);
  show(s, kAcceleratedWorking, kBlinkingHighlight);
  return {};
}

// Asks until an offered period or M is entered; nullopt means back to the menu. In the 18-year
// classes, for example, 15 matches none of 18, 35 and 45, so the question comes again.
std::optional<InterviewAnswer> lifePeriod(platform::Console& con, const ClassInterview& ci) {
  auto& s = con.screen();
  for (;;) {
    // After a wrong period the color is still the blinking one, so the repeated lines blink.
    s.locate(kClassLineRow, 1);
    s.print(ci.classLine);
    s.newline();
    s.print(ci.periodQuestion);
    const std::string answer = ui::readTypedLine(con);
    // Tested before the working text is drawn, so leaving for the menu never shows it.
    if (ui::isLetterLine(answer, 'M')) return std::nullopt;
    s.newline();  // the empty row
    s.color(kBlinkingHighlight);
    s.tab(kWorkingCol);
    s.print(kWorking);
    if (const PeriodMethod* p = offeredPeriod(ci, answer)) return InterviewAnswer{p->period};
    // The working text was printed before the answer was checked, so a wrong period has to wipe it
    // again; after a valid one it stays on the screen.
    s.blank(kPeriodWorkingRow, 1, platform::CellScreen::kCols);
  }
}

}  // namespace

bool holdsInterview(DepreciationClass cls) {
  return std::any_of(std::begin(kInterviews), std::end(kInterviews),
                     [cls](const ClassInterview& c) { return c.cls == cls; });
}

// Throws like interviewOf when the class has no interview.
std::array<int, 3> lifePeriods(DepreciationClass cls) {
  const ClassInterview& ci = interviewOf(cls);
  std::array<int, 3> periods{};
  std::transform(ci.periods.begin(), ci.periods.end(), periods.begin(), [](const PeriodMethod& p) { return p.period; });
  return periods;
}

// Only asks; the amount is worked out later by answeredInterview. The class is looked up first, so
// an unsuitable one throws before the beep or any drawing.
std::optional<InterviewAnswer> depreciationInterview(platform::Console& con, DepreciationClass cls) {
  const ClassInterview& ci = interviewOf(cls);
  auto& s = con.screen();
  con.beep();
  ui::clearScreen(s);
  show(s, kNeedMore, ui::kTitleColor + ui::kBlink);
  (void)ui::timedWait(con, kNeedMoreSeconds);  // a key that ends the wait is used up here
  // Same text at the same place without the blink, so the line stops blinking once the wait is
  // over.
  show(s, kNeedMore, ui::kTitleColor);
  ui::drawBottomPrompt(s, kHintCol, kHint);

  // Sets the highlight color that the election question and the first round of lifePeriod are also
  // printed in.
  show(s, kDeductedQuestion, ui::kHighlightColor);
  Answer answer = readAnswer(con);
  if (answer == Answer::kMenu) return std::nullopt;
  if (answer == Answer::kYes) {
    s.newline();  // the empty row
    s.print(kElectedQuestion);
    answer = readAnswer(con);
    if (answer == Answer::kMenu) return std::nullopt;
    // Only two yes answers in a row lead to the straight-line periods; a no to either question
    // ends in the accelerated method.
    if (answer == Answer::kYes) return lifePeriod(con, ci);
  }
  return accelerated(con);
}

// Needs no console, so an answer already given can be applied to a record without asking again.
DepreciationResult answeredInterview(platform::FileSystem& fs, const worksheet::WorksheetRecord& record,
                                     RateTable& rateTable, DepreciationClass cls, const InterviewAnswer& answer) {
  const ClassInterview& ci = interviewOf(cls);
  if (!answer.straightLineYears) return apply(fs, rateTable, record, ci.accelerated);
  // The same period can mean different tables: 35 gives kAcrsSl6Ovl for kAcrs18MidMonth but
  // kAcrsSl7Ovl for kAcrs19. An answer must therefore be used with the class it was given for; 18
  // with kAcrs19 throws.
  const auto* p = std::find_if(ci.periods.begin(), ci.periods.end(),
                               [&answer](const PeriodMethod& m) { return m.period == *answer.straightLineYears; });
  if (p == ci.periods.end()) throw std::invalid_argument("a life period the class does not offer");
  return apply(fs, rateTable, record, p->method);
}

}  // namespace sl::depreciation
