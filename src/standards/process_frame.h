// The frame every text process runs in: opening the source and the target,
// the progress window, the Esc question, the loop over the file list, the
// end-of-process information window, and the output routines for line ends
// and hyphenated words shared by the conversion and the spell checker.
//
// A process hands RunProcess its per-file loop:
//
//   ProcessSpec job;
//   job.title = Mz(" Szyfrowanie / Deszyfrowanie ");
//   job.work = [&](ProcessRun& run) {
//     while (run.More()) {
//       uint8_t c = run.Next();
//       run.Put(c ^ key);
//     }
//   };
//   RunProcess(job);
//
// More, Next and Put are inline and cheap (a compare and a pointer step
// each); More looks at the keyboard and the bar only every
// ProgressPollBytes bytes and after the last byte of the source. Loops that
// need more speed take blocks with NextBlock and write them through
// target.Room / target.Commit, or use CopyThroughMap for byte tables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "standards/byte_stream.h"
#include "ui/string255.h"

// ---------------------------------------------------------------------------
// Progress window

struct ProgressWindow {
  int left = 10, top = 7, width = 60, height = 4;
  int32_t bar_length = 0;  // bar cells drawn so far
  String255 title;         // centred in the top frame row
  String255 text;          // centred in the bottom frame row
  double scale = 0;        // bar cells per source byte
  int handle = 0;          // the window, 0 when not open
};

// Fills the record (bar empty, scale (width - 4) / size, 0 for size <= 0); draws nothing.
ProgressWindow InitProgress(int left, int top, int width, int height, int64_t source_size,
                            std::string_view title, std::string_view text);
// Draws the window, the empty bar and the scale marks under it.
void OpenProgress(ProgressWindow& w);
// Lengthens the bar to round(bytes_read * scale) cells, halves away from zero.
void UpdateProgress(ProgressWindow& w, int64_t bytes_read);
void CloseProgress(ProgressWindow& w);

// How many bytes a run takes between two looks at the keyboard and the bar.
extern int64_t ProgressPollBytes;

// ---------------------------------------------------------------------------
// One file's run

struct ProcessRun {
  SourceReader source;
  TargetWriter target;
  ProgressWindow progress;
  bool has_progress = false;
  // Whether More makes the Esc check (never in batch runs); a process may
  // switch it off for a stretch, e.g. while it copies a file header.
  bool check_esc = true;

  int64_t size = 0;              // the bytes the run takes: the source's size at opening
  uint8_t current = 0;           // the byte just taken
  int32_t converted_lines = 0;
  bool interrupted = false;  // Esc answered Yes, or the process stopped the run

  // Line ends, from App.LineEndFrom / App.LineEndTo at the start of the run.
  bool line_ends_active = false;  // neither sequence is the single byte 00
  BoundedString<2> line_end_from;
  BoundedString<2> line_end_to;

  // Hyphenated words (CollectHyphenation).
  String255 hyphen_buffer;
  uint8_t hyphen_position = 0;
  bool hyphen_pending = false;

  // True while a byte is left to take and the run goes on. Every
  // ProgressPollBytes bytes, and once more after the last byte, it makes the
  // Esc check and lengthens the bar before it answers. A byte given back by
  // WriteLineEnd is always left.
  bool More() { return source.FastAvailable() || MoreSlow(); }
  // Takes the next byte as the current one (only after More said true).
  uint8_t Next() {
    current = source.FastTake();
    return current;
  }
  // The block path: up to max bytes taken at once (only after More said
  // true); never more than up to the next Esc check. `current` is the last.
  std::span<const uint8_t> NextBlock(std::size_t max) {
    std::span<const uint8_t> b = source.FastTakeBlock(max);
    current = b.back();
    return b;
  }
  // The byte counter: bytes taken from the source, each once.
  int64_t Taken() const { return source.Position(); }
  void Put(uint8_t b) { target.Put(b); }
  void Write(std::string_view bytes) { target.Write(bytes); }
  // Ends the run after the current byte.
  void Interrupt();
  // True when the run ended early because the target could not be written.
  bool stopped_by_write_error() const { return write_stop_; }

  // Clears the counters and the hyphenation state and takes the line-end
  // sequences from App. RunProcess does it for each file after attaching
  // the source with the same size; a run outside RunProcess attaches
  // source (with its size as the limit) and target and calls it itself.
  void Reset(int64_t source_size);

 private:
  bool MoreSlow();
  void Poll();

  int64_t next_poll_ = 0;
  bool stopped_ = false;
  bool write_stop_ = false;
};

// The Esc check: a waiting key is read; Esc asks "Przerwać operację ?" and
// true means Yes. Other keys are dropped. Batch runs have no keyboard: false.
bool AskInterrupt();

// ---------------------------------------------------------------------------
// Output routines (line-end conversion and hyphenated words)

// Writes the line end for the current byte, which equals the first byte of
// line_end_from: a two-byte sequence reads the next byte ahead and gives it
// back when it does not complete the sequence (nothing is read past the end).
void WriteLineEnd(ProcessRun& run);
// Replaces the first line end in hyphen_buffer by line_end_to.
void ConvertBufferedLineEnd(ProcessRun& run);
// For a byte that is not a letter, before it ends the word: true when the
// current byte was held in hyphen_buffer (a hyphen at the end of a word of at
// least 2 bytes, and the line ends and blanks after it). Only with
// Settings.CheckHyphenatedWords on.
bool CollectHyphenation(ProcessRun& run, std::string_view word);
// Writes the word together with what CollectHyphenation held: when letters
// followed the break, the first hyphen_position bytes of the word, the
// buffer and the rest; otherwise the word and the whole buffer (the held
// hyphen is kept). The buffered line end is converted first when line-end
// conversion is active. Empties the buffer.
void WriteHyphenatedWord(ProcessRun& run, std::string_view word);
// Writes whatever is held (with its line end converted) and empties the buffer.
void FlushHyphenBuffer(ProcessRun& run);

// The plain byte path at block speed, for processes that write each byte
// through a table (the conversion without the dictionary).
struct ByteMap {
  std::array<uint8_t, 256> to{};       // the byte written for each source byte
  std::array<uint8_t, 256> counted{};  // 1 for source bytes that are counted
  // The identity map, nothing counted.
  static ByteMap Identity();
};
// While More() and until `until` bytes are taken (-1: to the end): writes
// map.to[c] for every byte c; with convert_line_ends and line-end conversion
// active, a mapped byte equal to the first byte of line_end_from is written
// as WriteLineEnd writes it (the byte after it is compared as read). Returns
// how many bytes taken had map.counted set; the bytes consumed as the second
// byte of a line end are not mapped and not counted.
int64_t CopyThroughMap(ProcessRun& run, const ByteMap& map, bool convert_line_ends, int64_t until = -1);

// ---------------------------------------------------------------------------
// The run over one file or the file list

struct ProcessSpec {
  String255 title;  // progress window title
  String255 text;   // progress window bottom text
  bool show_progress = true;
  bool check_esc = true;
  std::string target_path;  // empty: App.TargetFile
  bool unbuffered_target = false;
  // The per-file loop, called with the source and target open.
  std::function<void(ProcessRun&)> work;
  // Called after the target and the progress window are closed (the
  // information window); false stops the file list. May be empty.
  std::function<bool(ProcessRun&)> finish;
};

// For each file (App.FileListCount of them in file-list mode, with
// App.SourceSize set for each, advancing with StepFileList('N') unless
// finish said stop; otherwise App.SourceFile alone): opens the source and the
// target, shows the progress window, calls work, closes all, calls finish,
// then reports a read or write failure. A target that is the source itself
// is refused and the file skipped. Returns the number of files taken in turn.
int RunProcess(const ProcessSpec& job);

// ---------------------------------------------------------------------------
// End-of-process information window

enum class InfoDisplay {
  kScreen,      // the window (in batch runs: standard error)
  kStderrOnly,  // one line on standard error, nothing on screen
  kNone,
};
// What an external run with App.ShowResultInfo off shows: nothing (in batch
// runs the line on standard error); the window otherwise.
InfoDisplay ResultInfoDisplay();

// The window at (left, top), 60 wide and height high, with its lines from
// row top + 1. " Operacja przerwana " blinks in the bottom frame when
// interrupted; in file-list mode a second button stops the list. Returns
// true to go on (Enter), false to stop (Esc). Batch runs write
// "Informacje: line1 line2 ..." to standard error instead and go on.
bool ShowProcessInfo(int left, int top, int height, bool interrupted,
                     const std::vector<String255>& lines, InfoDisplay how = InfoDisplay::kScreen);
