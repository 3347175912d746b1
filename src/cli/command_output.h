// Where a command writes: its output to standard output, and one line for each thing that
// could not be done to standard error. The program's own writes to the two streams; the
// tests keep both in memory.
#pragma once

#include <string>
#include <string_view>

namespace sl::cli {

class CommandOutput {
 public:
  virtual ~CommandOutput() = default;
  // Text for standard output, UTF-8, as it is to stand there.
  virtual void write(std::string_view text) = 0;
  // One line for standard error (a thing that could not be done, or what became of a print),
  // UTF-8, without the program's name and the line end.
  virtual void complain(std::string_view message) = 0;
};

// Both streams kept in memory; standard error's lines begin with "studyledger: ".
class MemoryOutput : public CommandOutput {
 public:
  void write(std::string_view text) override { out += text; }
  void complain(std::string_view message) override {
    err += "studyledger: ";
    err += message;
    err += '\n';
  }
  std::string out;
  std::string err;
};

}  // namespace sl::cli
