// What a print through a real CUPS scheduler of the test's own says became of it, on the
// printer prompt, on the reason line of the error screen and in the exit status and the lines
// of the command line's print: never a success that did not happen, a named printer never
// dropped, a line for every job. Runs as root only; each case skips with the reason otherwise.
#include "report/print_delivery.h"
#include "report/real_scheduler_fixture.h"

#include <string>
#include <vector>

namespace sl::report::cups_tests {
namespace {

constexpr const char* kWritten = "; the worksheet is in ABCDEFGH.PRN and ABCDEFGH.PDF";

// A queue's name of 73 characters: the prompt and the reason line show the same first part of
// it, and the command's line on standard error, which has no width to fit, shows it whole.
TEST_F(RealScheduler, ALongQueueNameIsCutTheSameWayEverywhere) {
  const std::string name = "Office_Laser_on_the_second_floor_by_the_stairs_next_to_the_kitchen_door_2";
  ASSERT_EQ(name.size(), 73U);
  scheduler_->admin({kLpadmin, "-p", name, "-v", "file:///dev/null", "-m", "raw", "-E"});
  scheduler_->admin({"/usr/sbin/cupsreject", name});
  makeDefault(name);
  const std::string shown = name.substr(0, 21) + "...";
  const Print p = printWorksheet();
  EXPECT_EQ(p.promptLine, centred("Printer: " + shown + " (not accepting jobs)"));
  EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
  EXPECT_EQ(p.reason, shown + " is not accepting jobs; ABCDEFGH.PRN, .PDF written");
  const CommandPrint c = printCommand();
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.err, "studyledger: ABCDEFGH: Device Not Available: " + name + " is not accepting jobs" + kWritten + "\n");
}

}  // namespace
}  // namespace sl::report::cups_tests
