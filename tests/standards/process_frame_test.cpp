// The process frame: byte counting and line ends, the Esc question, the
// progress bar, the information window, the file list, refusing the source
// as the target, read and write failures, and hyphenated words.
#include "standards/process_frame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/file_commands.h"
#include "standards/standard_table.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/string_ops.h"
#include "ui/window_stack.h"

using namespace std::string_literals;

namespace {

struct Report {
  std::string title, text;
};

class ProcessFrameTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    App.SourceFile = P("src.txt");
    App.TargetFile = P("dst.txt");
  }
  void TearDown() override {
    ProgressPollBytes = 4096;
    FolderTest::TearDown();
  }
  // Batch dialogs whose messages are collected.
  void CollectReports() {
    Dialogs.batch = true;
    Dialogs.report = [this](std::string_view title, std::string_view text) {
      reports_.push_back({std::string(title), std::string(text)});
    };
  }
  void SetLineEnd(int mode) {
    LineEndBytes seq = LineEndSequences(mode);
    App.LineEndFrom = seq.from;
    App.LineEndTo = seq.to;
    App.LineEnd = static_cast<uint8_t>(mode);
  }

  // A copying process with line-end conversion, as the plain conversion
  // writes bytes; `seen` receives the run's state at its end.
  // With `blocks` the same through CopyThroughMap and the identity map.
  ProcessSpec CopySpec(bool blocks = false) {
    ProcessSpec job;
    job.title = " Kopia ";
    job.work = [this, blocks](ProcessRun& run) {
      ++works_;
      if (blocks) {
        CopyThroughMap(run, ByteMap::Identity(), true);
      } else {
        while (run.More()) {
          uint8_t c = run.Next();
          if (run.line_ends_active && c == run.line_end_from[0]) WriteLineEnd(run);
          else run.Put(c);
        }
      }
      taken_ = run.Taken();
      converted_ = run.converted_lines;
    };
    return job;
  }

  std::vector<Report> reports_;
  int works_ = 0;
  int64_t taken_ = -1;
  int32_t converted_ = -1;
};

TEST_F(ProcessFrameTest, LineEndsAndByteCounting) {
  const struct {
    int mode;
    std::string in, out;
    int converted;
  } kCases[] = {
      {2, "A\r\nB", "A\nB", 1},
      {2, "\rA", "\rA", 0},           // a lone CR is written as it is
      {2, "A\r", "A\r", 0},           // a file ending in a lone CR: nothing after it
      {2, "\r\r\n\r", "\r\n\r", 1},   // the byte read ahead starts the next line end
      {2, "", "", 0},
      {3, "a\r\n\r\nb", "a\r\rb", 2},
      {4, "a\nb\n", "a\r\nb\r\n", 2},
      {4, "\n\r", "\r\n\r", 1},
      {5, "a\rb\r\n", "a\r\nb\r\n\n", 2},
      {6, "a\nb", "a\rb", 1},
      {7, "a\r\n", "a\n\n", 1},
      {1, "a\r\n\0b"s, "a\r\n\0b"s, 0},  // "Bez zmian": even a 00 byte is copied
  };
  // Byte by byte, and in blocks that end at every position (a block ends at
  // each Esc check).
  for (int64_t step : {4096, 1, 2, 3}) {
    ProgressPollBytes = step;
    for (bool blocks : {false, true}) {
      for (const auto& c : kCases) {
        SetLineEnd(c.mode);
        WriteFile(P("src.txt"), c.in);
        RunProcess(CopySpec(blocks));
        const std::string where = "mode " + std::to_string(c.mode) + " input size " +
                                  std::to_string(c.in.size()) + " step " + std::to_string(step) +
                                  (blocks ? " blocks" : "");
        EXPECT_EQ(ReadFile(P("dst.txt")), c.out) << where;
        EXPECT_EQ(taken_, static_cast<int64_t>(c.in.size())) << where;
        EXPECT_EQ(converted_, c.converted) << where;
      }
    }
  }
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(Windows.count, 0);
}

// Every byte crosses a buffer boundary somewhere in a long file.
TEST_F(ProcessFrameTest, LongFileKeepsEveryByte) {
  SetLineEnd(2);
  std::string in, out;
  for (int i = 0; i < 70000; ++i) {
    in += "xy\r\n";
    out += "xy\n";
  }
  in += "\r";
  out += "\r";
  WriteFile(P("src.txt"), in);
  for (bool blocks : {false, true}) {
    App.SourceSize = 3;  // a size taken before the file grew
    RunProcess(CopySpec(blocks));
    EXPECT_EQ(ReadFile(P("dst.txt")), out);
    EXPECT_EQ(converted_, 70000);
    EXPECT_EQ(App.SourceSize, static_cast<int32_t>(in.size()));
  }
}

TEST_F(ProcessFrameTest, CopyThroughMapMapsCountsAndStops) {
  ByteMap map = ByteMap::Identity();
  map.to['a'] = 'A';
  map.counted['a'] = 1;
  map.to['\n'] = '\r';  // the mapped byte is what meets the line end
  map.counted['b'] = 1;
  std::string in;
  for (int i = 0; i < 3000; ++i) in += "ab\n";
  WriteFile(P("src.txt"), in);
  SetLineEnd(5);  // CR -> CRLF
  int64_t head = -1, rest = -1;
  ProcessSpec job;
  job.work = [&](ProcessRun& run) {
    // The first 4 bytes unchanged and without line ends, as a header is copied.
    head = CopyThroughMap(run, ByteMap::Identity(), false, 4);
    EXPECT_EQ(run.Taken(), 4);
    rest = CopyThroughMap(run, map, true);
  };
  RunProcess(job);
  std::string expected = "ab\na";
  for (std::size_t i = 4; i < in.size(); ++i) {
    if (in[i] == 'a') expected += 'A';
    else if (in[i] == '\n') expected += "\r\n";
    else expected += in[i];
  }
  EXPECT_EQ(ReadFile(P("dst.txt")), expected);
  EXPECT_EQ(head, 0);
  EXPECT_EQ(rest, 2 * 3000 - 3);  // "ab\na" went unmapped and uncounted
}

TEST_F(ProcessFrameTest, EscAnsweredNoGoesOnAndYesKeepsWhatWasWritten) {
  WriteFile(P("src.txt"), "abcdef");
  ProgressPollBytes = 2;
  for (bool yes : {false, true}) {
    bool asked = false;
    bool interrupted = false;
    t.Esc();
    t.Wait(0);  // the Esc waits in the key buffer when the run starts
    t.Then([&] { asked = RowText(12).find("Przerwać operację ?") != std::string::npos; });
    t.Key(yes ? 13 : 27);
    if (yes) {
      t.Then([&] {
        EXPECT_EQ(MazoviaToUtf8(ScreenText(15, 48, 67)), " Operacja przerwana ");
        EXPECT_EQ(CellAt(48, 15).attr, 0xFF);  // blinking white on light grey
      });
      t.Enter();
    }
    ProcessSpec job = CopySpec();
    job.finish = [&](ProcessRun& run) {
      interrupted = run.interrupted;
      return ShowProcessInfo(10, 6, 9, run.interrupted, {Mz("Długość pliku : 6")});
    };
    if (!yes) job.finish = [&](ProcessRun& run) { interrupted = run.interrupted; return true; };
    RunProcess(job);
    EXPECT_TRUE(asked);
    EXPECT_EQ(interrupted, yes);
    EXPECT_EQ(ReadFile(P("dst.txt")), yes ? "ab" : "abcdef");
    EXPECT_TRUE(t.ScriptDone());
  }
  // Other keys are read and dropped; batch runs never look at the keyboard.
  t.Key('x');
  t.Wait(0);
  RunProcess(CopySpec());
  EXPECT_FALSE(KeyPressed());
  Dialogs.batch = true;
  t.Esc();
  t.Wait(0);
  RunProcess(CopySpec());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadFile(P("dst.txt")), "abcdef");
}

TEST_F(ProcessFrameTest, ProgressBarGeometry) {
  struct Case {
    int64_t size, read;
    int filled_to;  // last filled column, 0 for none
  };
  const Case kCases[] = {
      {1, 1, 68},      // one byte fills the whole bar at once
      {112, 56, 40},   // half way: 28 cells past column 12
      {112, 1, 13},    // 0.5 rounds away from zero
      {113, 1, 0},     // 0.496 rounds to nothing
      {0, 0, 0},       // an empty source leaves the bar empty
      {0, 10, 0},
  };
  for (const Case& c : kCases) {
    ProgressWindow w = InitProgress(10, 7, 60, 4, c.size, " Postep ", "tekst");
    OpenProgress(w);
    EXPECT_EQ(CellAt(10, 7).ch, ' ');  // the frame is inset by one column
    EXPECT_EQ(CellAt(11, 7).ch, 0xDA);
    EXPECT_EQ(CellAt(69, 11).ch, 0xD9);
    EXPECT_NE(ScreenText(11).find("tekst"), std::string::npos);
    UpdateProgress(w, c.read);
    for (int x = 12; x <= 68; ++x) {
      bool filled = x <= c.filled_to;
      EXPECT_EQ(CellAt(x, 9).ch, filled ? 0xDB : 0xB0) << "size " << c.size << " column " << x;
      EXPECT_EQ(CellAt(x, 9).attr, 0x0F);
      EXPECT_EQ(CellAt(x, 10).ch, 0x60);
      EXPECT_EQ(CellAt(x, 10).attr, 0x30);
    }
    EXPECT_EQ(CellAt(69, 9).ch, 0xB3);
    CloseProgress(w);
    EXPECT_EQ(Windows.count, 0);
  }

  // In a run: the 1-byte source shows the full bar before the window closes.
  WriteFile(P("src.txt"), "Q");
  ProcessSpec job = CopySpec();
  auto copy = job.work;
  job.work = [&](ProcessRun& run) {
    copy(run);
    EXPECT_EQ(run.progress.bar_length, 56);
    EXPECT_EQ(CellAt(68, 9).ch, 0xDB);
  };
  RunProcess(job);
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(ProcessFrameTest, InformationWindowAndTheFileList) {
  // Three files in the current folder, the second one missing.
  WriteFile(P("a.txt"), "aaa");
  WriteFile(P("c.txt"), "ccc");
  FileListNames = {"a.txt", "b.txt", "c.txt"};
  App.FileListMode = true;
  App.FileListCount = 3;
  App.FileListIndex = -1;
  StepFileList('N');
  std::vector<std::string> shown;
  auto on_screen = [](std::string_view utf8) {
    for (int row = 1; row <= 25; ++row)
      if (RowText(row).find(utf8) != std::string::npos) return true;
    return false;
  };
  t.Then([&] {
    EXPECT_NE(RowText(6, 10, 70).find(" Informacje "), std::string::npos);
    EXPECT_EQ(RowText(7, 12, 40), "Długość pliku : 3            ");
    EXPECT_NE(RowText(14).find("Dobrze"), std::string::npos);
    EXPECT_NE(RowText(14).find("Przerwij konwersję"), std::string::npos);
    EXPECT_EQ(RowText(15).find("Operacja przerwana"), std::string::npos);
  });
  t.Click(12, 13);  // "Dobrze": go on
  t.Then([&] { EXPECT_TRUE(on_screen("Nie odnaleziono zbioru !")); });
  t.Enter();        // the missing file's message
  t.Click(30, 13);  // "Przerwij konwersję": stop the list
  ProcessSpec job = CopySpec();
  job.finish = [&](ProcessRun& run) {
    shown.push_back(App.SourceFile.str());
    return ShowProcessInfo(10, 6, 9, run.interrupted, {Mz("Długość pliku : ") + IntToStr(App.SourceSize)});
  };
  EXPECT_EQ(RunProcess(job), 3);
  EXPECT_EQ(shown, (std::vector<std::string>{"a.txt", "c.txt"}));
  EXPECT_EQ(IoErrorsReported, 1);
  EXPECT_EQ(ReadFile(P("a.tx1")), "aaa");
  EXPECT_EQ(ReadFile(P("c.tx1")), "ccc");
  EXPECT_FALSE(Exists(P("b.tx1")));
  EXPECT_EQ(App.FileListIndex, 2);  // stopping does not advance
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(ProcessFrameTest, InformationWindowKeysAndModes) {
  const std::vector<String255> lines = {Mz("   Długość pliku : 12"), Mz("Zamienionych linii : 3")};
  // Enter goes on, Esc stops; other keys are ignored.
  t.Key('x').Ext(0x3B).Enter();
  EXPECT_TRUE(ShowProcessInfo(10, 6, 9, false, lines));
  t.Esc();
  EXPECT_FALSE(ShowProcessInfo(10, 8, 5, false, lines));
  EXPECT_EQ(Windows.count, 0);
  // kNone shows nothing and waits for nothing.
  EXPECT_TRUE(ShowProcessInfo(10, 6, 9, true, lines, InfoDisplay::kNone));
  EXPECT_TRUE(reports_.empty());
  // Standard error only, and every window of a batch run: one line, title first.
  Dialogs.report = [this](std::string_view title, std::string_view text) {
    reports_.push_back({std::string(title), std::string(text)});
  };
  EXPECT_TRUE(ShowProcessInfo(10, 6, 9, false, lines, InfoDisplay::kStderrOnly));
  Dialogs.batch = true;
  EXPECT_TRUE(ShowProcessInfo(10, 6, 9, true, lines));
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].title, "Informacje");
  EXPECT_EQ(reports_[0].text, "Długość pliku : 12 Zamienionych linii : 3");
  EXPECT_EQ(reports_[1].text, "Długość pliku : 12 Zamienionych linii : 3 Operacja przerwana");
  EXPECT_TRUE(t.ScriptDone());

  // -IN in an external run: nothing on a terminal, standard error in batch.
  App.ExternalMode = true;
  App.ShowResultInfo = false;
  EXPECT_EQ(ResultInfoDisplay(), InfoDisplay::kStderrOnly);
  Dialogs.batch = false;
  EXPECT_EQ(ResultInfoDisplay(), InfoDisplay::kNone);
  App.ShowResultInfo = true;
  EXPECT_EQ(ResultInfoDisplay(), InfoDisplay::kScreen);
}

TEST_F(ProcessFrameTest, TargetThatIsTheSourceIsRefused) {
  CollectReports();
  App.ExternalMode = true;
  WriteFile(P("src.txt"), "treść");
  ASSERT_EQ(symlink(P("src.txt").c_str(), P("link.txt").c_str()), 0);
  ASSERT_EQ(link(P("src.txt").c_str(), P("hard.txt").c_str()), 0);
  ASSERT_EQ(mkdir(P("sub").c_str(), 0755), 0);
  const char* kTargets[] = {"src.txt", "./src.txt", "sub/../src.txt", "link.txt", "hard.txt"};
  int n = 0;
  for (const char* target : kTargets) {
    App.TargetFile = target;  // relative to the current folder, the temporary one
    RunProcess(CopySpec());
    ++n;
    EXPECT_EQ(ReadFile(P("src.txt")), "treść") << target;
    ASSERT_EQ(reports_.size(), static_cast<std::size_t>(n)) << target;
    EXPECT_EQ(reports_.back().title, "Komunikat");
    EXPECT_EQ(reports_.back().text, "Plik docelowy jest plikiem źródłowym !");
  }
  EXPECT_EQ(works_, 0);
  EXPECT_EQ(ExternalRunErrors, n);
  EXPECT_EQ(IoErrorsReported, 0);
  // A different file of the same content is fine.
  App.TargetFile = P("dst.txt");
  RunProcess(CopySpec());
  EXPECT_EQ(works_, 1);
  EXPECT_EQ(ReadFile(P("dst.txt")), "treść");
}

TEST_F(ProcessFrameTest, OpenReadAndWriteFailuresAreReported) {
  CollectReports();
  const struct {
    const char* source;
    const char* target;
    bool source_exists;
    std::string message;
  } kCases[] = {
      {"brak.txt", "dst.txt", false, "Błąd nr : 2 Nie odnaleziono zbioru !"},
      {"src.txt", "nie/ma/dst.txt", true, "Błąd nr : 2 Nie odnaleziono zbioru !"},
      {"sub", "dst.txt", true, "Błąd nr : 5 Dostęp do zbioru nie jest dozwolony !"},  // a folder
      {"src.txt", "/dev/full", true, "Błąd nr : 101 Błąd podczas zapisywania na dysku !"},
  };
  ASSERT_EQ(mkdir(P("sub").c_str(), 0755), 0);
  // Large enough that the run stops at the first failed block.
  WriteFile(P("src.txt"), std::string(300000, 'z'));
  for (const auto& c : kCases) {
    reports_.clear();
    IoErrorsReported = 0;
    works_ = 0;
    App.SourceFile = c.source;
    App.TargetFile = c.target;
    bool stopped = false;
    ProcessSpec job = CopySpec();
    auto copy = job.work;
    job.work = [&](ProcessRun& run) {
      copy(run);
      stopped = run.stopped_by_write_error();
    };
    RunProcess(job);
    ASSERT_EQ(reports_.size(), 1u) << c.source << " " << c.target;
    EXPECT_EQ(reports_[0].title, "Informacja");
    EXPECT_EQ(reports_[0].text, c.message);
    EXPECT_EQ(IoErrorsReported, 1);
    if (std::string(c.target) == "/dev/full") {
      EXPECT_EQ(works_, 1);
      EXPECT_TRUE(stopped);
      EXPECT_LT(taken_, 300000);
    } else {
      EXPECT_EQ(works_, 0);
    }
  }
  EXPECT_FALSE(Exists(P("dst.txt")));
}

// The block path against the byte path on text that is mostly ASCII with
// Polish letters and line ends of every kind, blocks ending anywhere.
TEST_F(ProcessFrameTest, CopyThroughMapMatchesTheBytePath) {
  LoadBuiltinStandard(1, SourceSlot());
  LoadBuiltinStandard(2, TargetSlot());
  ByteMap map = ByteMap::Identity();
  for (int k = 0; k < 18; ++k) {
    map.to[SourceSlot().letters[k]] = TargetSlot().letters[k];
    map.counted[SourceSlot().letters[k]] = 1;
  }
  // Short lines, then long ones; per mille: CR, LF, Polish letters, other high bytes.
  std::string text;
  uint32_t seed = 12345;
  for (int part = 0; part < 2; ++part) {
    const uint32_t ends = part == 0 ? 30 : 2;
    for (int i = 0; i < 40000; ++i) {
      seed = seed * 1103515245 + 12345;
      const uint32_t r = (seed >> 16) % 1000;
      if (r < ends) text += '\r';
      else if (r < 2 * ends) text += '\n';
      else if (r < 2 * ends + 60) text += static_cast<char>(SourceSlot().letters[(seed >> 8) % 18]);
      else if (r < 2 * ends + 70) text += static_cast<char>(0x80 + (seed >> 9) % 128);
      else text += static_cast<char>('a' + (seed >> 10) % 26);
    }
  }
  WriteFile(P("src.txt"), text);
  for (int mode = 1; mode <= 7; ++mode) {
    SetLineEnd(mode);
    for (int64_t step : {4096, 7, 64, 65, 127}) {
      ProgressPollBytes = step;
      std::string outputs[2];
      int64_t counts[2] = {-1, -1};
      int32_t lines[2] = {-1, -1};
      for (int blocks = 0; blocks < 2; ++blocks) {
        ProcessSpec job;
        job.work = [&](ProcessRun& run) {
          if (blocks) {
            counts[1] = CopyThroughMap(run, map, true);
          } else {
            counts[0] = 0;
            while (run.More()) {
              uint8_t s = run.Next();
              counts[0] += map.counted[s];
              run.current = map.to[s];
              if (run.line_ends_active && run.current == run.line_end_from[0]) WriteLineEnd(run);
              else run.Put(run.current);
            }
          }
          lines[blocks] = run.converted_lines;
        };
        RunProcess(job);
        outputs[blocks] = ReadFile(P("dst.txt"));
      }
      EXPECT_EQ(outputs[1], outputs[0]) << "mode " << mode << " step " << step;
      EXPECT_EQ(counts[1], counts[0]) << "mode " << mode << " step " << step;
      EXPECT_EQ(lines[1], lines[0]) << "mode " << mode << " step " << step;
      EXPECT_GT(counts[0], 2000);
    }
  }
}

// A caller as the conversion's dictionary path: letters make a word, any
// other byte ends it unless CollectHyphenation holds it; the word is written
// with what was held, then the byte (a line end through WriteLineEnd).
struct WordRun {
  std::vector<std::string> words;
  std::string Run(ProcessRun& run) {
    std::string word;
    auto is_letter = [](uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto flush_word = [&] {
      if (!word.empty()) words.push_back(word);
      WriteHyphenatedWord(run, word);
      word.clear();
    };
    while (run.More()) {
      uint8_t c = run.Next();
      if (is_letter(c)) {
        word += static_cast<char>(c);
        run.hyphen_pending = false;
      } else if (!CollectHyphenation(run, word)) {
        flush_word();
        if (run.line_ends_active && c == run.line_end_from[0]) WriteLineEnd(run);
        else run.Put(c);
      }
    }
    flush_word();
    return {};
  }
};

TEST_F(ProcessFrameTest, HyphenatedWords) {
  const struct {
    int line_end;
    bool option;
    std::string in, out;
    std::vector<std::string> words;
  } kCases[] = {
      {4, true, "ab-\ncd x", "ab-\r\ncd x", {"abcd", "x"}},  // looked up as one word
      {1, true, "ab- \n cd.", "ab- \n cd.", {"abcd"}},
      {2, true, "ab-\r\ncd", "ab-\ncd", {"abcd"}},
      {1, true, "PL-", "PL-", {"PL"}},                      // the held hyphen is written back
      {4, true, "ab-\n12", "ab-\r\n12", {"ab"}},              // no letter after the break
      {1, true, "ab--cd", "ab--cd", {"ab", "cd"}},
      {1, true, "a-\nb", "a-\nb", {"a", "b"}},               // too short to be broken
      {1, false, "ab-\ncd", "ab-\ncd", {"ab", "cd"}},
      {1, true, "ab-" + std::string(300, ' ') + "cd", "ab-" + std::string(300, ' ') + "cd", {"ab", "cd"}},
  };
  for (const auto& c : kCases) {
    SetLineEnd(c.line_end);
    Settings.CheckHyphenatedWords = c.option;
    WriteFile(P("src.txt"), c.in);
    WordRun words;
    ProcessSpec job;
    job.work = [&](ProcessRun& run) { words.Run(run); };
    RunProcess(job);
    EXPECT_EQ(ReadFile(P("dst.txt")), c.out) << c.in;
    EXPECT_EQ(words.words, c.words) << c.in;
  }
}

TEST_F(ProcessFrameTest, BufferedLineEndAndFlush) {
  ProcessRun run;
  const struct {
    int mode;
    std::string held, after;
  } kCases[] = {
      {2, "-\r\n\r\n", "-\n\r\n"},  // only the first line end
      {4, "- \n\n", "- \r\n\n"},
      {7, "-\r", "-\n"},
      {2, "-\r \n", "-\r \n"},     // CR and LF apart are no CRLF
  };
  for (const auto& c : kCases) {
    SetLineEnd(c.mode);
    run.Reset(0);
    run.hyphen_buffer = c.held;
    ConvertBufferedLineEnd(run);
    EXPECT_EQ(run.hyphen_buffer.str(), c.after) << c.mode;
  }
  EXPECT_EQ(run.converted_lines, 0);

  WriteFile(P("src.txt"), "");
  SetLineEnd(4);
  ProcessSpec job;
  job.work = [](ProcessRun& r) {
    r.hyphen_buffer = "-\n";
    r.hyphen_position = 2;
    FlushHyphenBuffer(r);
    EXPECT_TRUE(r.hyphen_buffer.empty());
    EXPECT_EQ(r.hyphen_position, 0);
  };
  RunProcess(job);
  EXPECT_EQ(ReadFile(P("dst.txt")), "-\r\n");
}

}  // namespace
