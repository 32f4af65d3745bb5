#include "terminal/vt_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "ui/codepage.h"

namespace term {

namespace {

// DOS colour number -> ANSI colour number.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxSignal = 32;
// How often the too-small wait looks at the size again, in case no SIGWINCH comes.
constexpr int kSizePollMs = 500;
// FillNow skips the system call when called again within this many ms.
constexpr int64_t kFillNowIntervalMs = 5;

// State the signal handlers use; set while a VtTerminal is open.
VtTerminal* g_open = nullptr;
volatile sig_atomic_t g_armed = 0;    // the terminal is set up and needs restoring
volatile sig_atomic_t g_resized = 0;  // SIGWINCH seen since the last size check
int g_in_fd = 0;
int g_out_fd = 1;
int g_wake_fd = -1;
termios g_saved{};
char g_reset[128];
std::size_t g_reset_len = 0;
struct sigaction g_old_actions[kMaxSignal];
bool g_installed[kMaxSignal] = {};

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Writes all of a buffer; async-signal-safe.
void WriteFully(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{fd, POLLOUT, 0};
      if (poll(&pfd, 1, 1000) <= 0) return;
    } else {
      return;  // the terminal is gone
    }
  }
}

void RestoreFromSignal() {
  if (!g_armed) return;
  g_armed = 0;
  WriteFully(g_out_fd, g_reset, g_reset_len);
  tcsetattr(g_in_fd, TCSANOW, &g_saved);
}

// A terminating or crash signal: the terminal first, then the signal again
// with the action it had before (normally the default: the process ends).
void OnFatalSignal(int sig) {
  int saved_errno = errno;
  RestoreFromSignal();
  if (sig > 0 && sig < kMaxSignal) sigaction(sig, &g_old_actions[sig], nullptr);
  raise(sig);  // delivered when the handler returns
  errno = saved_errno;
}

void OnWinch(int) {
  int saved_errno = errno;
  g_resized = 1;
  if (g_wake_fd >= 0) {
    char c = 1;
    ssize_t r = write(g_wake_fd, &c, 1);
    (void)r;  // a full pipe already wakes the poll
  }
  errno = saved_errno;
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction old{};
  if (sigaction(sig, nullptr, &old) != 0) return;
  // A signal the program was started with ignored stays ignored.
  if (old.sa_handler == SIG_IGN && sig != SIGWINCH) return;
  struct sigaction sa{};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  for (int s : kFatalSignals) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = sig == SIGWINCH ? SA_RESTART : 0;
  if (sigaction(sig, &sa, nullptr) != 0) return;
  g_old_actions[sig] = old;
  g_installed[sig] = true;
}

void UninstallAll() {
  for (int s = 1; s < kMaxSignal; ++s) {
    if (!g_installed[s]) continue;
    sigaction(s, &g_old_actions[s], nullptr);
    g_installed[s] = false;
  }
}

void RestoreAtExit() {
  if (g_open != nullptr) g_open->Restore();
}

void DrainWakePipe(int fd) {
  char buf[64];
  while (fd >= 0 && read(fd, buf, sizeof buf) > 0) {
  }
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void AppendGlyph(std::string& out, char32_t c) {
  // Control characters would act instead of showing; invalid code points are garbage.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = U'?';
  AppendUtf8(out, c);
}

void AppendMoveTo(std::string& out, int row, int col) {  // 1-based
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, col);
  out += 'H';
}

}  // namespace

std::string SgrOfAttr(uint8_t attr) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  std::string s = "\x1b[0;";
  AppendNumber(s, fg < 8 ? 30 + kAnsiColour[fg] : 90 + kAnsiColour[fg - 8]);
  s += ';';
  AppendNumber(s, 40 + kAnsiColour[bg]);
  if (attr & 0x80) s += ";5";
  s += 'm';
  return s;
}

std::string RenderDiff(const Cell* prev, const Cell* cur, const Glyphs& glyphs) {
  std::string out;
  int attr = -1;
  int next = -1;  // the cell the terminal writes next, -1 when not known
  for (int i = 0; i < kCells; ++i) {
    if (prev != nullptr && prev[i] == cur[i]) continue;
    int col = i % kColumns;
    if (i != next || col == 0) AppendMoveTo(out, i / kColumns + 1, col + 1);
    if (cur[i].attr != attr) {
      attr = cur[i].attr;
      out += SgrOfAttr(cur[i].attr);
    }
    AppendGlyph(out, glyphs[cur[i].ch]);
    next = i + 1;
  }
  return out;
}

std::unique_ptr<VtTerminal> OpenVtTerminal(int in_fd, int out_fd) {
  if (g_open != nullptr || !isatty(in_fd) || !isatty(out_fd)) return nullptr;
  const char* t = std::getenv("TERM");
  std::string_view name = t != nullptr ? t : "";
  bool xterm_like = !(name.empty() || name == "dumb" || name == "linux");
  std::unique_ptr<VtTerminal> vt(new VtTerminal(in_fd, out_fd, xterm_like));
  if (!vt->SetUp()) return nullptr;
  g_open = vt.get();
  static bool at_exit_registered = false;
  if (!at_exit_registered) at_exit_registered = std::atexit(RestoreAtExit) == 0;
  return vt;
}

bool VtTerminal::SetUp() {
  if (tcgetattr(in_, &saved_) != 0) return false;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  wake_read_ = fds[0];
  wake_write_ = fds[1];

  // Set-up steps, undone in reverse order by the reset string.
  std::string setup = "\x1b[?1049h\x1b[?7l\x1b[?25l";
  // The alternate screen is cleared before it is left: some terminals keep
  // part of it after a resize, and some have none.
  std::string reset = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?7h\x1b[?1049l";
  if (mouse_) {
    setup += "\x1b[>4;1m\x1b[?1002h\x1b[?1006h";  // Ctrl+Tab reported; mouse button events
    reset = "\x1b[?1006l\x1b[?1002l\x1b[>4m" + reset;
  }
  setup += "\x1b[0m\x1b[H\x1b[2J";
  std::memcpy(g_reset, reset.data(), reset.size());
  g_reset_len = reset.size();
  g_saved = saved_;
  g_in_fd = in_;
  g_out_fd = out_;
  g_wake_fd = wake_write_;
  g_resized = 0;

  for (int s : kFatalSignals) Install(s, OnFatalSignal);
  Install(SIGWINCH, OnWinch);

  // Raw input: no line editing, echo, signals from keys, flow control or CR
  // translation, so every key arrives; output is not post-processed either.
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(in_, TCSADRAIN, &raw) != 0) {
    UninstallAll();
    g_wake_fd = -1;
    close(wake_read_);
    close(wake_write_);
    wake_read_ = wake_write_ = -1;
    return false;
  }
  active_ = true;
  g_armed = 1;
  WriteOut(setup);
  CheckSize();
  full_redraw_ = true;
  return true;
}

VtTerminal::~VtTerminal() {
  Restore();
  if (g_open == this) g_open = nullptr;
}

void VtTerminal::Restore() {
  if (!active_) return;
  // The terminating signals wait until the terminal is back and their old
  // actions are in place.
  sigset_t block, old_mask;
  sigemptyset(&block);
  for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH}) sigaddset(&block, s);
  sigprocmask(SIG_BLOCK, &block, &old_mask);
  if (g_armed) {
    g_armed = 0;
    WriteFully(out_, g_reset, g_reset_len);
    tcsetattr(in_, TCSADRAIN, &saved_);
  }
  UninstallAll();
  g_wake_fd = -1;
  close(wake_read_);
  close(wake_write_);
  wake_read_ = wake_write_ = -1;
  active_ = false;
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
}

void VtTerminal::WriteOut(const std::string& s) {
  if (!s.empty()) WriteFully(out_, s.data(), s.size());
}

void VtTerminal::CheckSize() {
  g_resized = 0;
  DrainWakePipe(wake_read_);
  winsize ws{};
  int cols = kColumns, rows = kRows;  // a terminal that does not tell is taken as big enough
  if ((ioctl(out_, TIOCGWINSZ, &ws) == 0 || ioctl(in_, TIOCGWINSZ, &ws) == 0) && ws.ws_col > 0 &&
      ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  }
  if (cols != cols_ || rows != rows_) full_redraw_ = true;
  cols_ = cols;
  rows_ = rows;
  too_small_ = cols_ < kColumns || rows_ < kRows;
}

void VtTerminal::ShowNotice() {
  std::string text = "Powiększ okno terminala do co najmniej 80 x 25 znaków (teraz ";
  AppendNumber(text, cols_);
  text += " x ";
  AppendNumber(text, rows_);
  text += ").";
  // Word-wrapped to the window, as the terminal itself does not wrap now.
  std::string s = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  int row = 1, used = 0;
  std::size_t i = 0;
  while (i < text.size() && row <= rows_) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string_view word(text.data() + i, end - i);
    int len = 0;
    for (char c : word) len += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (used > 0 && used + 1 + len > cols_) {
      if (++row > rows_) break;
      used = 0;
    }
    if (used == 0) AppendMoveTo(s, row, 1);
    else s += ' ';
    s += word;
    used += (used > 0) + len;
    i = end + 1;
  }
  cursor_on_ = false;
  WriteOut(s);
}

void VtTerminal::WaitForRoom() {
  if (!asked_resize_) {
    asked_resize_ = true;
    std::string ask = "\x1b[8;";
    AppendNumber(ask, std::max(rows_, kRows));
    ask += ';';
    AppendNumber(ask, std::max(cols_, kColumns));
    ask += 't';
    WriteOut(ask);
  }
  int noticed_cols = -1, noticed_rows = -1;
  while (too_small_) {
    if (cols_ != noticed_cols || rows_ != noticed_rows) {
      ShowNotice();
      noticed_cols = cols_;
      noticed_rows = rows_;
    }
    pollfd fds[2] = {{in_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    if (poll(fds, 2, kSizePollMs) > 0 && fds[0].revents != 0) {
      char buf[256];  // input while the screen cannot be shown is thrown away
      ssize_t n = read(in_, buf, sizeof buf);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) HangUp();
    }
    CheckSize();
  }
  decoder_.Reset();
  full_redraw_ = true;
}

void VtTerminal::Present(const Cell* cells, const CursorState& cursor) {
  if (!active_) return;
  if (g_resized) CheckSize();
  if (too_small_) WaitForRoom();
  Draw(cells, cursor);
}

void VtTerminal::Draw(const Cell* cells, const CursorState& cursor) {
  const Glyphs& glyphs = glyphs_ != nullptr ? *glyphs_ : MazoviaGlyphs();
  bool full = full_redraw_ || !have_shown_;
  std::string body;
  if (full) body = "\x1b[0m\x1b[H\x1b[2J";
  body += RenderDiff(full ? nullptr : shown_.data(), cells, glyphs);

  CursorState c = cursor;
  c.col = std::clamp(c.col, 1, kColumns);
  c.row = std::clamp(c.row, 1, kRows);
  bool moved = c.col != shown_cursor_.col || c.row != shown_cursor_.row;

  std::string out;
  if (!body.empty()) {
    if (cursor_on_) out += "\x1b[?25l";  // no cursor flying over the screen
    cursor_on_ = false;
    out += body;
  }
  if (c.visible) {
    if (!body.empty() || moved || !cursor_on_) AppendMoveTo(out, c.row, c.col);
    if (!cursor_on_) out += "\x1b[?25h";
    cursor_on_ = true;
  } else if (cursor_on_) {
    out += "\x1b[?25l";
    cursor_on_ = false;
  }
  WriteOut(out);

  if (cells != shown_.data()) std::copy(cells, cells + kCells, shown_.begin());
  shown_cursor_ = c;
  have_shown_ = true;
  full_redraw_ = false;
}

void VtTerminal::SetGlyphs(const Glyphs& glyphs) {
  Terminal::SetGlyphs(glyphs);
  full_redraw_ = true;
}

void VtTerminal::Bell() {
  if (active_) WriteOut("\a");
}

void VtTerminal::Delay(int ms) {
  if (ms <= 0) return;
  timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void VtTerminal::Fill(int timeout_ms) {
  if (!active_) {  // after Restore: nothing comes, and nothing spins
    Delay(timeout_ms < 0 ? 250 : timeout_ms);
    return;
  }
  int wait = timeout_ms < 0 ? -1 : timeout_ms;
  int tick = decoder_.MsUntilTick(NowMs());
  if (tick >= 0 && (wait < 0 || tick < wait)) wait = tick;
  Poll(wait);
}

void VtTerminal::FillNow() {
  if (!active_) return;
  int64_t now = NowMs();
  if (now - last_fill_now_ < kFillNowIntervalMs) return;
  last_fill_now_ = now;
  Poll(0);
}

void VtTerminal::Poll(int timeout_ms) {
  pollfd fds[2] = {{in_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) > 0 && fds[0].revents != 0) ReadInput();
  if (g_resized || (fds[1].revents & POLLIN)) {
    CheckSize();
    if (too_small_) WaitForRoom();
    if (full_redraw_ && have_shown_) Draw(shown_.data(), shown_cursor_);
  }
  decoder_.Tick(NowMs());
  TakeDecoded();
}

void VtTerminal::ReadInput() {
  char buf[4096];
  ssize_t n = read(in_, buf, sizeof buf);
  if (n > 0) decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), NowMs());
  else if (n == 0 || (errno != EINTR && errno != EAGAIN)) HangUp();
}

void VtTerminal::TakeDecoded() {
  auto& events = decoder_.Events();
  while (!events.empty()) {
    pending_.push_back(std::move(events.front()));
    events.pop_front();
  }
}

void VtTerminal::HangUp() {
  // The terminal has gone: nothing can be shown or read any more, so the
  // program ends as it would on the hang-up signal.
  Restore();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  std::_Exit(129);
}

}  // namespace term
