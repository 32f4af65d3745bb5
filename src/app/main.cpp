// tekslaw: Polish text files between character standards, spell checking
// and more, in an 80 x 25 full-screen terminal interface.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "ui/message_box.h"
#include "terminal/headless_terminal.h"
#include "terminal/terminal.h"
#include "terminal/vt_terminal.h"

namespace {

// The executable's own path, for the program folder.
std::string OwnPath(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
  return argv0 != nullptr ? argv0 : "";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    if (args.empty()) {
      std::fputs("tekslaw: tryb interaktywny wymaga terminala "
                 "(standardowe wejście i wyjście nie są terminalem)\n", stderr);
      return 2;
    }
    // A batch run: external mode on a screen that nobody sees.
    term::BatchTerminal batch;
    term::SetCurrent(&batch);
    Dialogs.batch = true;
    try {
      return RunProgram(OwnPath(argc > 0 ? argv[0] : nullptr), args);
    } catch (const term::BatchStalled&) {
      std::fputs("tekslaw: przebieg wsadowy czeka na odpowiedź użytkownika; przerwano\n", stderr);
      return 1;
    }
  }
  std::unique_ptr<term::Terminal> terminal = term::OpenVtTerminal();
  if (!terminal) {
    std::fputs("tekslaw: nie można przygotować terminala\n", stderr);
    return 2;
  }
  term::SetCurrent(terminal.get());
  int rc = RunProgram(OwnPath(argc > 0 ? argv[0] : nullptr), args);
  terminal.reset();
  term::SetCurrent(nullptr);
  return rc;
}
