#include "terminal/vt_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "terminal/key_legend.h"
#include "ui/codepage.h"

namespace term {
namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

TEST(VtRender, AttributesBecomeAnsiColours) {
  const struct {
    uint8_t attr;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x1F, "\x1b[0;97;44m"},    // white on blue
      {0x4E, "\x1b[0;93;41m"},    // yellow on red
      {0x30, "\x1b[0;30;46m"},    // black on cyan
      {0x62, "\x1b[0;32;43m"},    // green on brown
      {0x59, "\x1b[0;94;45m"},    // light blue on magenta
      {0x8C, "\x1b[0;91;40;5m"},  // blinking light red on black
      {0xF8, "\x1b[0;90;47;5m"},  // blinking dark grey on light grey
  };
  for (const auto& c : cases) EXPECT_EQ(SgrOfAttr(c.attr), c.sgr) << int(c.attr);
}

TEST(VtRender, SendsOnlyChangedCells) {
  std::array<Cell, kCells> prev{}, cur{};
  EXPECT_EQ(RenderDiff(prev.data(), cur.data(), MazoviaGlyphs()), "");

  auto at = [&](int col, int row) -> Cell& { return cur[(row - 1) * kColumns + (col - 1)]; };
  at(3, 2) = {0x86, 0x1F};  // ą
  at(4, 2) = {'b', 0x1F};
  at(10, 2) = {0x9B, 0x1F};  // the zloty sign
  at(80, 5) = {0xC9, 0x8E};  // a frame corner at the row's end ...
  at(1, 6) = {'x', 0x8E};    // ... then the next row's start
  EXPECT_EQ(RenderDiff(prev.data(), cur.data(), MazoviaGlyphs()),
            "\x1b[2;3H\x1b[0;97;44mąb\x1b[2;10H\u01B6"
            "\x1b[5;80H\x1b[0;93;40;5m╔\x1b[6;1Hx");
  // The other code page shows the same bytes with its own glyphs.
  EXPECT_TRUE(StartsWith(RenderDiff(prev.data(), cur.data(), Cp437Glyphs()),
                         "\x1b[2;3H\x1b[0;97;44måb\x1b[2;10H¢"));

  // Control characters in a glyph table never reach the terminal.
  Glyphs bad = MazoviaGlyphs();
  bad['b'] = U'\x1b';
  bad[0x86] = U'\x85';
  EXPECT_TRUE(StartsWith(RenderDiff(prev.data(), cur.data(), bad), "\x1b[2;3H\x1b[0;97;44m??\x1b"));
}

TEST(VtRender, FullRedrawWritesEveryCellRowByRow) {
  std::array<Cell, kCells> cur{};
  std::string out = RenderDiff(nullptr, cur.data(), MazoviaGlyphs());
  EXPECT_EQ(out.rfind("\x1b[1;1H\x1b[0;37;40m", 0), 0u);
  std::size_t moves = 0, blanks = 0;
  for (std::size_t i = 0; (i = out.find('H', i)) != std::string::npos; ++i) ++moves;
  for (char c : out) blanks += c == ' ';
  EXPECT_EQ(moves, 25u);
  EXPECT_EQ(blanks, std::size_t(kCells));
}

// A pseudo-terminal standing for the user's terminal: the test types into
// the master side and reads what the program shows.
class VtTerminalPty : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    SetSize(80, 25);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
  }
  void TearDown() override {
    vt_.reset();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  void SetSize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);
  }
  void Type(const std::string& s) { ASSERT_EQ(write(master_, s.data(), s.size()), ssize_t(s.size())); }
  // What the program wrote, read until `until` appears (or a second passes).
  std::string Screen(const std::string& until = "", int ms = 1000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (!until.empty() && out_.find(until) != std::string::npos) break;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, until.empty() ? 50 : 20) <= 0) {
        if (until.empty()) break;
        continue;
      }
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out_.append(buf, static_cast<std::size_t>(n));
    }
    std::string s = std::move(out_);
    out_.clear();
    return s;
  }
  KeyEvent NextKey() {
    for (int i = 0; i < 40 && !vt_->KeyWaiting(); ++i) vt_->Wait(50);
    EXPECT_TRUE(vt_->KeyWaiting());
    return vt_->KeyWaiting() ? vt_->TakeKey() : KeyEvent{};
  }

  int master_ = -1, slave_ = -1;
  termios before_{};
  std::string out_;
  std::unique_ptr<VtTerminal> vt_;
};

TEST_F(VtTerminalPty, OpensOnlyOnTerminalsAndOnlyOnce) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  EXPECT_EQ(OpenVtTerminal(p[0], p[1]), nullptr);
  close(p[0]);
  close(p[1]);
  vt_ = OpenVtTerminal(slave_, slave_);
  ASSERT_NE(vt_, nullptr);
  EXPECT_EQ(OpenVtTerminal(slave_, slave_), nullptr);
  EXPECT_TRUE(vt_->MouseAvailable());
}

TEST_F(VtTerminalPty, RawKeysInAndEverythingUndoneOnRestore) {
  vt_ = OpenVtTerminal(slave_, slave_);
  ASSERT_NE(vt_, nullptr);
  std::string setup = Screen("\x1b[2J");
  for (const char* s : {"\x1b[?1049h", "\x1b[?25l", "\x1b[?1002h", "\x1b[?1006h"})
    EXPECT_NE(setup.find(s), std::string::npos) << s;

  // Keys the line discipline would otherwise take (interrupt, suspend, flow
  // control, quit, literal next) and Enter arrive as they are.
  Type("\x03\x1a\x13\x11\x1c\x16\r");
  for (uint8_t code : {3, 26, 19, 17, 28, 22}) {
    KeyEvent k = NextKey();
    EXPECT_EQ(k.code, code);
    EXPECT_EQ(k.shift, kCtrl);
  }
  EXPECT_EQ(NextKey().code, 13);
  Type("\x1b[1;5D\x1b");  // a lone Esc comes after the pause
  EXPECT_EQ(NextKey(), (KeyEvent{0, kCtrlLeft, kCtrl, 0}));
  EXPECT_EQ(NextKey(), (KeyEvent{27, 0, 0, 27}));
  EXPECT_EQ(Screen(), "");  // nothing echoed

  termios during{};
  ASSERT_EQ(tcgetattr(slave_, &during), 0);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);

  vt_->Restore();
  vt_->Restore();
  std::string reset = Screen("\x1b[?1049l");
  EXPECT_EQ(reset.find("\x1b[?1049l"), reset.size() - 8);
  for (const char* s : {"\x1b[?1002l", "\x1b[0m", "\x1b[2J", "\x1b[?25h"})
    EXPECT_NE(reset.find(s), std::string::npos) << s;
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
  vt_->Present(std::array<Cell, kCells>{}.data(), {});
  EXPECT_EQ(Screen(), "");  // a restored terminal is left alone
}

TEST_F(VtTerminalPty, PresentSendsChangesAndTheCursor) {
  vt_ = OpenVtTerminal(slave_, slave_);
  ASSERT_NE(vt_, nullptr);
  Screen("\x1b[2J");
  std::array<Cell, kCells> cells{};
  cells[0] = {0x92, 0x1E};  // ł, yellow on blue
  vt_->Present(cells.data(), {});
  std::string first = Screen("ł", 1000);
  EXPECT_NE(first.find("\x1b[1;1H\x1b[0;93;44mł"), std::string::npos);

  vt_->Present(cells.data(), {});
  EXPECT_EQ(Screen(), "");  // nothing changed, nothing sent

  cells[81] = {'z', 0x07};
  vt_->Present(cells.data(), {true, 5, 3});
  EXPECT_EQ(Screen("\x1b[?25h"), "\x1b[2;2H\x1b[0;37;40mz\x1b[3;5H\x1b[?25h");
  vt_->Present(cells.data(), {false, 5, 3});
  EXPECT_EQ(Screen("\x1b[?25l"), "\x1b[?25l");
}

TEST_F(VtTerminalPty, WaitsForARoomyEnoughWindow) {
  SetSize(60, 20);
  vt_ = OpenVtTerminal(slave_, slave_);
  ASSERT_NE(vt_, nullptr);
  Screen("\x1b[2J");
  std::array<Cell, kCells> cells{};
  cells[0] = {'Q', 0x07};
  std::atomic<bool> done = false;
  std::thread program([&] {
    vt_->Present(cells.data(), {});
    done = true;
  });
  std::string notice = Screen("(teraz 60 x 20).");
  EXPECT_NE(notice.find("\x1b[8;25;80t"), std::string::npos);
  EXPECT_NE(notice.find("Powiększ okno terminala do co najmniej 80 x 25 znaków"), std::string::npos);
  Type("abc");  // thrown away while the screen cannot be shown
  SetSize(70, 30);
  EXPECT_NE(Screen("(teraz 70 x 30)."), "");
  EXPECT_FALSE(done);
  SetSize(100, 30);
  program.join();
  std::string redraw = Screen("Q");
  EXPECT_NE(redraw.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(redraw.find("\x1b[1;1H\x1b[0;37;40mQ"), std::string::npos);
  EXPECT_FALSE(vt_->KeyWaiting());

  // A resize signalled while waiting for keys redraws everything at once.
  SetSize(90, 30);
  raise(SIGWINCH);
  vt_->Wait(100);
  std::string again = Screen("Q");
  EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(again.find("\x1b[1;1H\x1b[0;37;40mQ"), std::string::npos);
}

}  // namespace
}  // namespace term
