/*
 * Runs a text process over the source file, or over each file of the list, and holds the output
 * routines the processes share. RunProcess calls RunOneFile, which opens both files, hands a
 * ProcessRun to job.work, closes the target, then calls job.finish and reports errors. During the
 * work MoreSlow stops at next_poll_, where Poll looks for a failed write or Esc and moves the
 * progress bar. Output goes in blocks through CopyThroughMap, or byte by byte with WriteLineEnd
 * and the hyphen routines, which work on the run's current byte and hyphen buffer.
 */
#include "standards/process_frame.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/file_commands.h"
#include "ui/codepage.h"
#include "ui/file_checks.h"
#include "ui/io_result.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

// Source bytes between two polls; a value below 1 counts as 1 where it is used, so that the next
// poll always lies ahead.
int64_t ProgressPollBytes = 4096;

// ---------------------------------------------------------------------------
// Progress window

ProgressWindow InitProgress(int left, int top, int width, int height, int64_t source_size,
                            std::string_view title, std::string_view text) {
  ProgressWindow w;
  w.left = left;
  w.top = top;
  w.width = width;
  w.height = height;
  w.bar_length = 0;
  w.title = title;
  w.text = text;
  // Bar cells per source byte. A width of 60 leaves 56, so 5600 bytes give 0.01 and 2800 bytes
  // read make a bar of 28. An empty source gets 0, which avoids a division by zero.
  w.scale = source_size > 0 ? static_cast<double>(width - 4) / static_cast<double>(source_size) : 0.0;
  w.handle = 0;
  return w;
}

void OpenProgress(ProgressWindow& w) {
  const int L = w.left, T = w.top, W = w.width, H = w.height;
  w.handle = OpenWindow(L, T, L + W, T + H, 15, 3, 3, 2, 1, 1, w.title, w.text);
  // Without a window the run goes on: UpdateProgress then only keeps the length and CloseProgress
  // closes nothing.
  if (w.handle == 0) return;
  FillArea(L + 2, T + 2, L + W - 2, T + H - 2, 15, 0, 0xB0);
  if (W >= 4) FillArea(L + 2, T + H - 1, L + W - 2, T + H - 1, 0, 3, 0x60);
  PresentScreen();
}

void UpdateProgress(ProgressWindow& w, int64_t bytes_read) {
  const int32_t n = static_cast<int32_t>(std::lround(static_cast<double>(bytes_read) * w.scale));
  // Many polls fall within one cell of a large file; the screen is redrawn only when the rounded
  // length changes.
  if (n == w.bar_length) return;
  w.bar_length = n;
  if (w.handle == 0) return;
  const int L = w.left, T = w.top, H = w.height;
  FillArea(L + 2, T + 2, L + 2 + n, T + H - 2, 15, 0, 0xDB);
  PresentScreen();
}

void CloseProgress(ProgressWindow& w) {
  if (w.handle != 0) CloseWindow();
  w.handle = 0;
}

// ---------------------------------------------------------------------------
// One file's run

void ProcessRun::Reset(int64_t source_size) {
  size = source_size < 0 ? 0 : source_size;
  current = 0;
  converted_lines = 0;
  interrupted = false;
  line_end_from = App.LineEndFrom;
  line_end_to = App.LineEndTo;
  // A line end of one zero byte stands for "none"; on either side it turns the conversion off.
  auto is_none = [](const BoundedString<2>& s) { return s.size() == 1 && s[0] == 0; };
  line_ends_active = !line_end_from.empty() && !is_none(line_end_from) && !is_none(line_end_to);
  hyphen_buffer.clear();
  hyphen_position = 0;
  hyphen_pending = false;
  stopped_ = false;
  write_stop_ = false;
  // The first poll comes at 4096 for a source of 10000 bytes with the default step, and at 1000
  // for one of 1000 bytes. An empty source is never polled.
  next_poll_ = size > 0 ? std::min(std::max<int64_t>(ProgressPollBytes, 1), size) : INT64_MAX;
  source.Pause();  // the first More sets the pause at the first check
}

void ProcessRun::Interrupt() {
  interrupted = true;
  stopped_ = true;
  // Ends the fast path at once; the next call of MoreSlow then sees stopped_ and returns false.
  source.Pause();
}

bool ProcessRun::MoreSlow() {
  if (stopped_) return false;
  // Not an equality test: WriteLineEnd may read the second byte of a line end past the pause, so
  // the position can be 4097 when the poll was due at 4096. Polling comes before the test for more
  // bytes, so the end of the source gets its poll too and the bar reaches its full length.
  if (source.Position() >= next_poll_) {
    Poll();
    if (stopped_) return false;
  }
  if (!source.Available()) return false;
  // Position is below next_poll_ here and a byte is in the buffer, so at least one byte can be
  // taken by the fast path, as FastTakeBlock requires.
  source.SetPause(next_poll_);
  return true;
}

// A failed write is looked at before the keyboard, so no question is asked about a run that is
// over anyway. It leaves interrupted false, which keeps it apart from a stop by the user.
void ProcessRun::Poll() {
  const int64_t taken = source.Position();
  if (target.failed()) {
    // Nothing more reaches the target; the failure is reported at the end.
    write_stop_ = true;
    stopped_ = true;
  } else if (check_esc && AskInterrupt()) {
    Interrupt();
  }
  if (has_progress) UpdateProgress(progress, taken);
  // A source of 10000 bytes with the default step is polled at 4096, 8192 and 10000, then no more.
  if (taken >= size)
    next_poll_ = INT64_MAX;
  else
    next_poll_ = std::min(taken + std::max<int64_t>(ProgressPollBytes, 1), size);
}

bool AskInterrupt() {
  // The keyboard is read only when a key is waiting, so the run never blocks here. Keys other than
  // Esc are taken and dropped.
  if (Dialogs.batch || !KeyPressed()) return false;
  uint8_t key = ReadKey();
  if (key == 0) {
    ReadKey();  // the scan code of an extended key
    return false;
  }
  if (key != 27) return false;
  return AskYesNo(27, 10, 15, 4, Mz("Przerwać operację ?"), "", Mz(" Pytanie "));
}

// ---------------------------------------------------------------------------
// Output routines

void WriteLineEnd(ProcessRun& run) {
  // Expects run.current to hold the first byte of a line end. With 0D 0A as the source's line end,
  // 0D 0A is replaced and counted, while 0D followed by 41 writes 0D and puts 41 back, to be
  // handled as an ordinary byte by the caller.
  const BoundedString<2>& from = run.line_end_from;
  if (from.size() == 2) {
    // At the end of the source there is nothing to read ahead: the byte
    // stays as it is and nothing is added after it.
    if (!run.source.Available()) {
      run.Put(run.current);
      return;
    }
    uint8_t next = run.source.Take();
    if (next == from[1]) {
      run.Write(run.line_end_to.view());
      ++run.converted_lines;
    } else {
      run.Put(run.current);
      run.source.GiveBack();
    }
  } else if (from.size() == 1) {
    run.Write(run.line_end_to.view());
    ++run.converted_lines;
  } else {
    run.Put(run.current);
  }
}

void ConvertBufferedLineEnd(ProcessRun& run) {
  String255& b = run.hyphen_buffer;
  const BoundedString<2>& from = run.line_end_from;
  // A buffer shorter than the line end cannot hold one; the test on an empty line end also guards
  // from[0] below.
  if (from.empty() || b.size() < from.size()) return;
  const std::size_t n = from.size();
  // Only the first line end is replaced. In "-", 0D, 0A it is found at i = 1; with 0A as the
  // target the buffer becomes "-", 0A.
  for (std::size_t i = 0; i + n <= b.size(); ++i) {
    if (b[i] != from[0] || (n == 2 && b[i + 1] != from[1])) continue;
    String255 out(b.view().substr(0, i));
    out += run.line_end_to.view();
    out += b.view().substr(i + n);
    b = out;
    return;
  }
}

bool CollectHyphenation(ProcessRun& run, std::string_view word) {
  if (!Settings.CheckHyphenatedWords) return false;
  const uint8_t c = run.current;
  String255& b = run.hyphen_buffer;
  const bool buffer_hyphen = !b.empty() && b[0] == '-';
  // A hyphen is held only after a word of two letters or more; otherwise the caller ends the word
  // and writes the byte as usual.
  if ((c != '-' && !buffer_hyphen) || word.size() < 2) return false;
  if (b.empty() && c == '-') {
    b += c;
    run.hyphen_pending = true;
    // The number of letters before the hyphen, which is where WriteHyphenatedWord splits the word
    // again. For "do-", 0A, "mu" it is 2: the hyphen and the 0A are held, the letters join into
    // "domu" for the lookup, and "do", the held bytes and "mu" are written.
    run.hyphen_position = static_cast<uint8_t>(std::min<std::size_t>(word.size(), 255));
    return true;
  }
  // Breaks and spaces are held only while hyphen_pending is set. ConvertWithDictionary clears it
  // at the first letter after the hyphen, so the break that follows the second half ends the word.
  const auto is_break = [](uint8_t x) { return x == 0x0A || x == 0x0D || x == ' '; };
  const uint8_t last = b.empty() ? 0 : b[b.size() - 1];
  // One byte of room stays free, so that converting the buffered line end
  // into a two-byte one loses nothing.
  if (buffer_hyphen && is_break(c) && (is_break(last) || last == '-') && run.hyphen_pending &&
      b.size() < String255::kCapacity - 1) {
    b += c;
    return true;
  }
  return false;
}

namespace {

void ClearHyphenation(ProcessRun& run) {
  run.hyphen_buffer.clear();
  run.hyphen_position = 0;
  run.hyphen_pending = false;
}

}  // namespace

void WriteHyphenatedWord(ProcessRun& run, std::string_view word) {
  if (run.hyphen_buffer.empty()) {
    run.Write(word);
    return;
  }
  if (run.line_ends_active) ConvertBufferedLineEnd(run);
  // The position counts letters of the word, so converting the buffer does not move it. A word
  // corrected by the user may be shorter than it; the size test keeps substr within the word, and
  // the held bytes then follow the whole word.
  const std::size_t pos = run.hyphen_position;
  if (word.size() > pos) {
    run.Write(word.substr(0, pos));
    run.Write(run.hyphen_buffer.view());
    run.Write(word.substr(pos));
  } else {
    // No letter followed the break: the hyphen and what came after it stay.
    run.Write(word);
    run.Write(run.hyphen_buffer.view());
  }
  ClearHyphenation(run);
}

void FlushHyphenBuffer(ProcessRun& run) {
  // After WriteHyphenatedWord the buffer is already empty, so FlushWord can call this every time
  // without writing anything twice.
  if (run.hyphen_buffer.empty()) return;
  if (run.line_ends_active) ConvertBufferedLineEnd(run);
  run.Write(run.hyphen_buffer.view());
  ClearHyphenation(run);
}

ByteMap ByteMap::Identity() {
  ByteMap m;
  // The counter is an int, since a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int i = 0; i < 256; ++i) m.to[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
  return m;
}

namespace {

// Bytes taken in one step of the block path.
constexpr std::size_t kBlockStep = 4096;

// The bytes of 80 hex and above, and the bytes equal to `first` (when
// converting), of 64 bytes: bit k for byte k.
struct ChunkMasks {
  uint64_t high;
  uint64_t ends;
};
// One mask bit for each byte: this cannot exceed the 64 bits of the masks.
constexpr std::size_t kChunk = 64;

#if defined(__SSE2__)
inline ChunkMasks ScanChunk(const uint8_t* p, uint8_t first, bool convert) {
  uint64_t high = 0, ends = 0;
  const __m128i f = _mm_set1_epi8(static_cast<char>(first));
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    // movemask gathers the top bits of 16 bytes, and the shift puts them in their quarter of the
    // mask: a high byte at position 17 is bit 1 of the second load and ends up as bit 17. The
    // loads are unaligned because a chunk can start anywhere in the block.
    high |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v))) << (16 * i);
    if (convert)
      ends |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, f)))) << (16 * i);
  }
  return {high, ends};
}
#else
// Gives the same masks without SSE2, so CopyThroughMap does not depend on which one is built.
inline ChunkMasks ScanChunk(const uint8_t* p, uint8_t first, bool convert) {
  uint64_t high = 0, ends = 0;
  for (std::size_t k = 0; k < kChunk; ++k) {
    high |= static_cast<uint64_t>(p[k] >> 7) << k;
    if (convert) ends |= static_cast<uint64_t>(p[k] == first) << k;
  }
  return {high, ends};
}
#endif

}  // namespace

int64_t CopyThroughMap(ProcessRun& run, const ByteMap& map, bool convert_line_ends, int64_t until) {
  // The result is the number of source bytes marked in map.counted. `until` is a position in the
  // source, not a length, and a negative one sets no bound; ConvertPlain copies a header up to it
  // and goes on from there with a second call.
  const bool convert = convert_line_ends && run.line_ends_active;
  const uint8_t first = convert ? run.line_end_from[0] : 0;
  const bool two_byte_end = run.line_end_from.size() == 2;
  const uint8_t second = two_byte_end ? run.line_end_from[1] : 0;
  const std::string_view to = run.line_end_to.view();
  // Text is mostly ASCII that the map leaves alone: runs of such bytes are
  // copied as they are and only the bytes of 80 hex and above are mapped.
  // That needs every line end to be an ASCII byte of the source as well.
  bool plain_ascii = true;
  // One ASCII letter in the source standard is enough to turn the fast path off, as its byte is
  // mapped or counted. While converting, a high byte that maps to the line end's first byte does
  // so too, because ScanChunk looks at source bytes and would not see that line end.
  for (std::size_t b = 0; b < 256; ++b) {
    if (b < 0x80 && !(convert && b == first))
      plain_ascii &= map.to[b] == b && map.counted[b] == 0;
    else if (b >= 0x80 && convert)
      plain_ascii &= map.to[b] != first;
  }

  int64_t counted = 0;
  while (run.More()) {
    std::size_t max = kBlockStep;
    if (until >= 0) {
      const int64_t left = until - run.Taken();
      if (left <= 0) break;
      if (left < static_cast<int64_t>(max)) max = static_cast<std::size_t>(left);
    }
    std::span<const uint8_t> in = run.NextBlock(max);
    const uint8_t* src = in.data();
    const std::size_t n = in.size();
    // A one-byte line end may become two bytes: o stays within 2 * j.
    uint8_t* out = run.target.Room(2 * n);
    std::size_t o = 0;

    // One byte at j; returns the position of the next.
    auto step = [&](std::size_t j) -> std::size_t {
      const uint8_t s = src[j];
      const uint8_t c = map.to[s];
      // Counted by the source byte, so a letter counts even when the map leaves it unchanged.
      counted += map.counted[s];
      if (!convert || c != first) {
        out[o++] = c;
        return j + 1;
      }
      if (two_byte_end) {
        // A first byte at the very end of the block, say at 4095 of 4096, cannot be compared with
        // its successor here. What is written so far must be committed first, or WriteLineEnd
        // would put its bytes in the same place. The block is then finished, so Room(0) is enough.
        if (j + 1 == n) {
          // The byte after it is still in the stream: WriteLineEnd reads it.
          run.target.Commit(o);
          run.current = c;
          WriteLineEnd(run);
          out = run.target.Room(0);
          o = 0;
          return j + 1;
        }
        if (src[j + 1] != second) {
          out[o++] = c;
          return j + 1;
        }
        // Steps over the second byte: a line end at 10 and 11 returns 12.
        ++j;
      }
      for (char b : to) out[o++] = static_cast<uint8_t>(b);
      ++run.converted_lines;
      return j + 1;
    };

    std::size_t j = 0;
    if (plain_ascii) {
      // Whole chunks only; the fewer than 64 bytes left over go through step one at a time.
      while (j + kChunk <= n) {
        const ChunkMasks m = ScanChunk(src + j, first, convert);
        // The bytes before the first line end: copied whole (what lies
        // past them is written over next), then the high ones mapped.
        const std::size_t e = m.ends == 0 ? kChunk : static_cast<std::size_t>(std::countr_zero(m.ends));
        // Copies 64 bytes even when fewer count. They fit: o is at most 2 * j and j + 64 at most
        // n, so o + 64 stays within the 2 * n asked for.
        std::memcpy(out + o, src + j, kChunk);
        // With a line end at e = 5 the mask is 31 and keeps bits 0 to 4. The full chunk is a case
        // of its own, as shifting a 64-bit value by 64 is undefined.
        const uint64_t high = e == kChunk ? m.high : m.high & ((uint64_t{1} << e) - 1);
        // h &= h - 1 clears the lowest set bit, so the loop runs once for each high byte and not
        // 64 times.
        for (uint64_t h = high; h != 0; h &= h - 1) {
          const std::size_t k = static_cast<std::size_t>(std::countr_zero(h));
          const uint8_t s = src[j + k];
          out[o + k] = map.to[s];
          counted += map.counted[s];
        }
        j += e;
        o += e;
        // The byte at j is now the line end's first byte; step consumes one or two source bytes
        // and the next chunk is scanned from there.
        if (e < kChunk) j = step(j);
      }
    }
    while (j < n) j = step(j);
    run.target.Commit(o);
  }
  return counted;
}

// ---------------------------------------------------------------------------
// The run over the files

namespace {

// One file; false when the information window asked to stop the list.
bool RunOneFile(const ProcessSpec& job) {
  const std::string source_path = App.SourceFile.str();
  const std::string target_path = job.target_path.empty() ? App.TargetFile.str() : job.target_path;

  int in = open(source_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    // A file that fails before its run is reported and true is returned, so that the rest of the
    // list is still processed.
    ReportIoError(IoResultFromErrno(errno, false));
    return true;
  }
  struct stat src;
  // A directory can be opened read-only without an error, so it is turned away here with EISDIR.
  int stat_error = fstat(in, &src) != 0 ? errno : S_ISDIR(src.st_mode) ? EISDIR : 0;
  if (stat_error != 0) {
    int err = stat_error;
    close(in);
    ReportIoError(IoResultFromErrno(err, false));
    return true;
  }
  // Opening the target truncates it: the source itself is never opened as one.
  struct stat dst;
  // Device and inode are compared, not names, so a link or another spelling of the path is
  // recognised too.
  if (stat(target_path.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
    close(in);
    MessageBox(0, 10, 15, 4, Mz(" Komunikat "), Mz("Plik docelowy jest plikiem źródłowym !"), "", "");
    if (App.ExternalMode) ++ExternalRunErrors;
    return true;
  }
  int out = open(target_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    // Kept before close, which may change errno.
    int err = errno;
    close(in);
    ReportIoError(IoResultFromErrno(err, true));
    return true;
  }
  posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);

  // The size the file has now; a file that changed since it was chosen is
  // still taken whole, and nothing is read past its end.
  const int64_t size = S_ISREG(src.st_mode) ? static_cast<int64_t>(src.st_size) : 0;
  // Held in 32 bits for display, so larger files show INT32_MAX; the run itself works with the
  // 64-bit size.
  App.SourceSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));

  // From Attach on the run owns both descriptors, and its reader and writer close them if nothing
  // else has.
  auto run = std::make_unique<ProcessRun>();
  run->source.Attach(in, size);
  run->target.Attach(out, job.unbuffered_target);
  run->Reset(size);
  run->check_esc = job.check_esc;
  if (job.show_progress) {
    run->progress = InitProgress(10, 7, 60, 4, size, job.title, job.text);
    OpenProgress(run->progress);
    run->has_progress = true;
  }
  if (job.work) job.work(*run);

  // Closed before finish and before the reports, because the last buffer goes out only here and
  // may be the first write to fail.
  const int write_error = run->target.Close();
  if (run->has_progress) CloseProgress(run->progress);
  // The progress window is gone by now, so finish can open its own. A job without finish lets the
  // list go on.
  const bool go_on = job.finish ? job.finish(*run) : true;
  const int read_error = run->source.error();
  run->source.Close();
  if (read_error != 0) ReportIoError(IoResultFromErrno(read_error, false));
  if (write_error != 0) ReportIoError(IoResultFromErrno(write_error, true));
  return go_on;
}

}  // namespace

int RunProcess(const ProcessSpec& job) {
  const int files = App.FileListMode ? App.FileListCount : 1;
  int done = 0;
  for (int f = 0; f < files; ++f) {
    if (App.FileListMode) App.SourceSize = FileSizeOf(App.SourceFile);
    ++done;
    // Left before StepFileList, so the list stays at the file where it was stopped. That file is
    // counted: a stop at the second of three returns 2.
    if (!RunOneFile(job)) break;
    if (App.FileListMode) StepFileList('N');
  }
  return done;
}

// ---------------------------------------------------------------------------
// Information window

InfoDisplay ResultInfoDisplay() {
  // An external run without result display gets one line when it is a batch run and nothing
  // otherwise. The screen answer is not final: ShowProcessInfo still writes a line in place of the
  // window when Dialogs.batch is set.
  if (App.ExternalMode && !App.ShowResultInfo)
    return Dialogs.batch ? InfoDisplay::kStderrOnly : InfoDisplay::kNone;
  return InfoDisplay::kScreen;
}

namespace {

std::string TrimmedUtf8(std::string_view mazovia) {
  // The lines are padded with blanks to align in the window, which a single joined line does not
  // need. A blank line comes back empty and is left out by the caller.
  std::size_t first = mazovia.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = mazovia.find_last_not_of(' ');
  return MazoviaToUtf8(mazovia.substr(first, last - first + 1));
}

void ReportInfoLine(bool interrupted, const std::vector<String255>& lines) {
  std::string joined;
  auto add = [&joined](std::string_view mazovia) {
    std::string part = TrimmedUtf8(mazovia);
    if (part.empty()) return;
    if (!joined.empty()) joined += ' ';
    joined += part;
  };
  for (const String255& line : lines) add(line.view());
  if (interrupted) add(Mz("Operacja przerwana").view());
  const std::string title = "Informacje";
  // A report function, when set, takes the place of stderr.
  if (Dialogs.report) {
    Dialogs.report(title, joined);
    return;
  }
  std::string out = title + ": " + joined + "\n";
  std::fputs(out.c_str(), stderr);
}

}  // namespace

// True lets RunProcess go on to the next file. Without a window there is nobody to stop the list,
// so those ways out return true.
bool ShowProcessInfo(int left, int top, int height, bool interrupted,
                     const std::vector<String255>& lines, InfoDisplay how) {
  if (how == InfoDisplay::kNone) return true;
  if (how == InfoDisplay::kStderrOnly || Dialogs.batch) {
    ReportInfoLine(interrupted, lines);
    return true;
  }
  const int L = left, T = top, H = height;
  Beep(Settings.SoundOn == 0 ? 3 : 8);
  bool go_on = true;
  {
    GuardedWindow window(L, T, L + 60, T + H, 15, 7, 7, 2, 0, 1, Mz(" Informacje "), "");
    const bool list = App.FileListMode;
    DrawButton(L + 2, T + H - 1, 15, 1, 0, 7, 7, 14, 0, 0, Mz(" Dobrze (*◄┘*)  "));
    if (list) DrawButton(L + 15, T + H - 1, 15, 4, 0, 7, 7, 14, 0, 0, Mz(" Przerwij konwersję (*ESC*)  "));
    if (interrupted) WriteAt(L + 38, T + H, 15 + 128, 7, Mz(" Operacja przerwana "));
    HideCursor();
    // Entry i stands in row T + 1 + i, so an empty entry at index 3 keeps row T + 4 free.
    for (std::size_t i = 0; i < lines.size(); ++i)
      WriteAt(L + 2, T + 1 + static_cast<int>(i), 0, 7, lines[i]);

    for (;;) {
      if (KeyPressed()) {
        uint8_t key = ReadKey();
        if (key == 0) {
          ReadKey();
        } else if (key == 13 || key == 27) {
          // Esc returns false without a file list as well; RunProcess has then only one file and
          // ends either way.
          go_on = key == 13;
          break;
        }
      } else if (MouseButtonDown(1)) {
        if (ClickedIn(L + 2, T + H - 2, L + 12, T + H - 2, 1, true, true)) {
          go_on = true;
          break;
        }
        // The second button is drawn only for a list, so its area counts only then.
        if (list && ClickedIn(L + 15, T + H - 2, L + 38, T + H - 2, 1, true, true)) {
          go_on = false;
          break;
        }
        WaitMouseRelease();
      } else {
        WaitForInput();
      }
    }
  }
  return go_on;
}
