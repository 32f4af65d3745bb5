// The standard conversion: the letter-by-letter path with line ends and the
// dBase header, the dictionary-aided path from text without Polish letters,
// the correction dialog, the statistics, and the runs that write nothing.
#include "standards/conversion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/file_commands.h"
#include "dictionary/dictionary_store.h"
#include "standards/standard_table.h"
#include "terminal/key_legend.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/window_stack.h"

using namespace std::string_literals;

namespace {

// A line of the information window (columns 12..69), without trailing blanks.
std::string InfoLine(int row) {
  std::string s = RowText(row, 12, 69);
  // For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is "".
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

struct Report {
  std::string title, text;
};

// Fixture for runs from src.txt to dst.txt. It starts in external mode, from Mazovia to Latin 2
// with line ends unchanged, so a test sets only what differs. Batch tests go through Convert and
// read Info; window tests script the keys and call ConvertText themselves.
class ConversionTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    App.SourceFile = P("src.txt");
    App.TargetFile = P("dst.txt");
    App.ExternalMode = true;
    LoadBuiltinStandard(InternalStandard, DictionarySlot());
    Standards(1, 2);
    SetLineEnd(1);
  }
  void TearDown() override {
    FolderTest::TearDown();
  }
  // Loads the tables into their slots and sets the matching numbers, which have to agree. Standard
  // 12 is the one without Polish letters; the flag set for it, not the number, sends a run down
  // the dictionary path.
  static void Standards(int source, int target) {
    LoadBuiltinStandard(static_cast<uint8_t>(source), SourceSlot());
    App.SourceStandard = static_cast<uint8_t>(source);
    App.SourceWithoutDiacritics = source == 12;
    LoadBuiltinStandard(static_cast<uint8_t>(target), TargetSlot());
    App.TargetStandard = static_cast<uint8_t>(target);
  }
  static void SetLineEnd(int mode) {
    LineEndBytes seq = LineEndSequences(mode);
    App.LineEndFrom = seq.from;
    App.LineEndTo = seq.to;
    App.LineEnd = static_cast<uint8_t>(mode);
  }
  // Mazovia words, each added to its bucket.
  void Dictionary(const std::vector<std::string>& utf8_words) {
    // The result is ignored, as the folder may exist already. It has to be there before the
    // streams below open, because they create files but no folders.
    mkdir(DictionaryFolderPath().c_str(), 0755);
    for (const std::string& w : utf8_words) {
      String255 word = Mz(w);
      // Words are stored as given, without the lowering done by AppendWord, so tests must pass
      // them in small letters. A repeated call adds to the buckets.
      std::ofstream(BucketPath(BucketFileName(word)), std::ios::binary | std::ios::app) << word.str() << "\r\n";
    }
  }
  void CollectReports() {
    Dialogs.batch = true;
    Dialogs.report = [this](std::string_view title, std::string_view text) {
      reports_.push_back({std::string(title), std::string(text)});
    };
  }
  // A batch run of the conversion over `bytes`; the target's bytes.
  std::string Convert(const std::string& bytes, int format = 1) {
    // The hooks are installed on each call because a test may have reset Dialogs. Old reports are
    // dropped so that Info speaks of this run.
    CollectReports();
    reports_.clear();
    WriteFile(P("src.txt"), bytes);
    ConvertText(false, format);
    // When the run is refused, this is whatever dst.txt held before, or nothing, so such tests
    // check the files themselves.
    return ReadFile(P("dst.txt"));
  }
  // The statistics line of the last run.
  std::string Info() const {
    for (const Report& r : reports_)
      if (r.title == "Informacje") return r.text;
    return "(none)";
  }

  std::vector<Report> reports_;
};

// ---------------------------------------------------------------------------
// The plain path

TEST_F(ConversionTest, PlainPathMapsLettersAndLineEnds) {
  struct Case {
    const char* what;
    int source, target, line_end;
    std::string in, out;
    int letters, lines;
  };
  // The letter count is of letters met, not of bytes changed: ó is A2 in both standards and still
  // counts, and so do the four letters of the same-standard row. Line ends count only if the mode
  // converts them. A CR is held until the next byte is known, so one without LF, even at the very
  // end, must still be written. From plain letters the first match in the letter set wins, which
  // makes z into ź (A6) and not ż (A7).
  const Case kCases[] = {
      // Żółć in Mazovia becomes Latin 2; the Latin 2 letter bytes ł ę ń of
      // the source are no Mazovia letters and stay.
      {"Mazovia to Latin 2", 1, 2, 1, "\xA1\xA2\x92\x8D \x88\xA9\xE4\r\nx", "\xBD\xA2\x88\x86 \x88\xA9\xE4\r\nx", 4, 0},
      {"same standard, CRLF to LF", 2, 2, 2, "\xBD\xA2\x88\x86\r\nab\r\n", "\xBD\xA2\x88\x86\nab\n", 4, 2},
      {"CR not followed by LF", 1, 2, 2, "\rA\r\n", "\rA\n", 0, 1},
      {"a lone CR at the end", 1, 2, 2, "ab\r", "ab\r", 0, 0},
      {"LF to CRLF", 1, 2, 4, "\x86\n\n", "\xA5\r\n\r\n", 1, 2},
      {"into the plain letters", 1, 12, 1, "\xA6\xA7\xA0\xA1", "zzZZ", 4, 0},
      {"from the plain letters", 12, 1, 1, "zZ-b", "\xA6\xA0-b", 2, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Standards(c.source, c.target);
    // Converting from the plain letters letter by letter, as -SZ12 once did.
    App.SourceWithoutDiacritics = false;
    SetLineEnd(c.line_end);
    EXPECT_EQ(Convert(c.in), c.out);
    // The blanks after the numbers keep a count of 4 from matching 42.
    EXPECT_NE(Info().find("Zamienionych linii : " + std::to_string(c.lines) + " Zamienionych znaków : " +
                          std::to_string(c.letters) + " "),
              std::string::npos)
        << Info();
  }
  EXPECT_EQ(IoErrorsReported, 0);
}

TEST_F(ConversionTest, DbaseHeaderIsCopiedAsItIs) {
  // 65 header bytes full of Mazovia ą with a CR LF inside, then records.
  std::string header(65, '\x86');
  // Bytes 8 and 9 hold the header length, low byte first. The CR LF at offset 30 would be
  // shortened if the header were converted.
  header[8] = 65;
  header[9] = 0;
  header[30] = '\r';
  header[31] = '\n';
  SetLineEnd(2);
  // Only the part after byte 65 is converted and counted: two letters and one line end.
  EXPECT_EQ(Convert(header + "\x86\x92\r\n\x1A", 2), header + "\xA5\x88\n\x1A");
  EXPECT_NE(Info().find("Zamienionych linii : 1 Zamienionych znaków : 2 "), std::string::npos) << Info();
  // As text the header is converted like the rest.
  std::string text = header;
  std::replace(text.begin(), text.end(), '\x86', '\xA5');
  text.erase(30, 1);
  EXPECT_EQ(Convert(header, 1), text);

  // No header to keep: the whole file is converted.
  SetLineEnd(1);
  // Builds a file full of Mazovia ą with the given header length. Under 10 bytes there is no room
  // for the length field, so it is left out.
  auto dbf = [](std::size_t size, int length) {
    std::string f(size, '\x86');
    if (size >= 10) {
      f[8] = static_cast<char>(length & 0xFF);
      f[9] = static_cast<char>(length >> 8);
    }
    return f;
  };
  auto converted = [](std::string f) {
    std::replace(f.begin(), f.end(), '\x86', '\xA5');
    return f;
  };
  // A header is kept only when its length is above 0 and below the file size. In each of these
  // rows that fails, and the file is converted from its first byte.
  const struct {
    const char* what;
    std::string file;
  } kWhole[] = {
      {"header length 0", dbf(20, 0)},
      {"header as long as the file", dbf(20, 20)},
      {"file shorter than its header", dbf(20, 300)},
      {"file shorter than 10 bytes", dbf(9, 0)},
      {"empty file", ""},
  };
  for (const auto& c : kWhole) EXPECT_EQ(Convert(c.file, 2), converted(c.file)) << c.what;
  // A header of 11 bytes (its length read little-endian) in a file of 300.
  std::string big = dbf(300, 11);
  EXPECT_EQ(Convert(big, 2), big.substr(0, 11) + converted(big.substr(11)));
  // 0x0102 is 258, which fits into 300 bytes. Read in the wrong order it would be 513, beyond the
  // end, and the whole file would be converted.
  big = dbf(300, 0x0102);
  EXPECT_EQ(Convert(big, 2), big.substr(0, 0x102) + converted(big.substr(0x102)));
}

TEST_F(ConversionTest, EveryStandardRoundTripsToMazovia) {
  const std::string text = Mz("Zażółć gęślą jaźń. ZAŻÓŁĆ GĘŚLĄ JAŹŃ, 100 % (ok)\r\n").str();
  // Standard 1 is the source itself, and 12 cannot be undone, as ź and ż both become z. The way
  // back also shows that no ordinary character of the text is a letter code in standard k.
  for (int k = 2; k <= 11; ++k) {
    SCOPED_TRACE(BuiltinStandards[k].name);
    Standards(1, k);
    const std::string there = Convert(text);
    // The phrase has 9 Polish letters and stands twice, once in small letters and once in
    // capitals.
    EXPECT_NE(Info().find("Zamienionych znaków : 18 "), std::string::npos);
    EXPECT_EQ(there.size(), text.size());
    EXPECT_NE(there, text);
    Standards(k, 1);
    EXPECT_EQ(Convert(there), text);
    EXPECT_NE(Info().find("Zamienionych znaków : 18 "), std::string::npos);
  }
}

TEST_F(ConversionTest, AllByteValuesKeepTheirPlaces) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string out = Convert(all);
  ASSERT_EQ(out.size(), 256u);
  const LetterSet& maz = BuiltinStandards[1].letters;
  const LetterSet& lat = BuiltinStandards[2].letters;
  for (int b = 0; b < 256; ++b) {
    // A letter is mapped by its place in the set: letter i of Mazovia becomes letter i of Latin 2.
    // A byte outside the Mazovia set is expected unchanged.
    const auto* at = std::find(maz.begin(), maz.end(), b);
    const int want = at == maz.end() ? b : lat[static_cast<std::size_t>(at - maz.begin())];
    EXPECT_EQ(static_cast<uint8_t>(out[static_cast<std::size_t>(b)]), want) << b;
  }
  EXPECT_NE(Info().find("Zamienionych znaków : 18 "), std::string::npos);

  // Without Polish letters no word is in the (empty) dictionary: nothing changes.
  Standards(12, 1);
  Settings.SkipUnidentifiedWords = true;
  EXPECT_EQ(Convert(all), all);
  EXPECT_EQ(IoErrorsReported, 0);
}

TEST_F(ConversionTest, StatisticsLinesAndTheProgressText) {
  // Plain path, in the window: the empty row T+4 between the counters and the names.
  SetLineEnd(2);
  WriteFile(P("src.txt"), "\x86\x86\r\n");
  // The check runs while the information window waits for a key; the Enter queued after it closes
  // the window and lets ConvertText return.
  t.Then([] {
    EXPECT_NE(RowText(6, 10, 70).find(" Informacje "), std::string::npos);
    EXPECT_EQ(InfoLine(7), "                      Długość pliku : 4");
    EXPECT_EQ(InfoLine(8), "                 Zamienionych linii : 1");
    EXPECT_EQ(InfoLine(9), "                Zamienionych znaków : 2");
    EXPECT_EQ(InfoLine(10), "");
    EXPECT_EQ(InfoLine(11), "             Konwersja standardu na : Latin 2");
    EXPECT_EQ(InfoLine(12), "        Konwersja znaku końca linii : CRLF -► LF");
    EXPECT_EQ(RowText(15).find("Operacja przerwana"), std::string::npos);
  });
  t.Enter();
  ConvertText(false, 1);
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(Windows.count, 0);
  EXPECT_EQ(RowText(24, 14, 24), "Wybór opcji");

  // The batch line of the dictionary-aided path.
  Standards(12, 2);
  Dictionary({"łąka"});
  // The dictionary path reports words corrected by the user and by the program in place of the
  // letter count. The line-end mode is named even though no line was changed.
  Convert("Laka");
  EXPECT_EQ(Info(),
            "Długość pliku : 4 Zamienionych linii : 0 Poprawionych słów przez użytkownika : 0 "
            "Poprawionych słów przez program : 1 Konwersja standardu na : Latin 2 "
            "Konwersja znaku końca linii : CRLF -► LF");

  // -IN in an external run: no window, and in a batch run the line alone.
  App.ShowResultInfo = false;
  // Dropping the hooks ends batch mode. A window would now wait for a key that the empty script
  // does not have, so returning at all shows that none opened.
  Dialogs = DialogHooks{};
  ConvertText(false, 1);
  EXPECT_TRUE(t.ScriptDone());
  // Convert brings back the batch hooks. ShowResultInfo suppresses the window but not this line.
  Convert("Laka");
  EXPECT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].title, "Informacje");
}

// ---------------------------------------------------------------------------
// The dictionary-aided path

TEST_F(ConversionTest, WordsAreFoundByTheirPlainLetters) {
  struct Case {
    const char* what;
    std::string in;     // plain letters
    std::string out;    // UTF-8, written in Mazovia
    int by_program;
    std::function<void()> settings;
  };
  const auto none = [] {};
  // "la" is passed over while the three letters of "Sad" are looked up, so the default
  // MinWordLength is 2 and a word must be longer than that. "Sad" gives "sąd" from bucket "s",
  // although "śąd" waits in "s!". "zrodlo" is tried in "x!" before "z!", while "Zolw" is found
  // only in the latter. A tab becomes eight blanks wherever it stands. With hyphen checking, the
  // hyphen and line end are held back, "La" and "ka" are looked up as one word, and the break is
  // then written in its old place.
  const Case kCases[] = {
      {"a word ending the source", "Laka", "Łąka", 1, none},
      {"capitals kept, Polish ones through the dictionary", "Laka, LAKA laka\r\n", "Łąka, ŁĄKA łąka\r\n", 3, none},
      {"no longer than MinWordLength: no lookup", "la", "la", 0, none},
      {"MinWordLength 1", "la", "łą", 1, [] { Settings.MinWordLength = 1; }},
      {"four equal letters are no word", "aaaa", "aaaa", 0, none},
      {"MaxRepeatedChars 1 counts no runs", "aaaa", "ąąąą", 1, [] { Settings.MaxRepeatedChars = 1; }},
      {"the repeat count starts again with a word", "kott ccma", "kott ććma", 1, none},
      {"the plain bucket before the Polish ones", "Sad", "Sąd", 1, none},
      {"z: the bucket of ź before that of ż", "zrodlo", "źródło", 1, none},
      {"z: then ż, as a capital", "Zolw", "Żółw", 1, none},
      {"other lengths do not match", "Lak lakaa", "Lak lakaa", 0, none},
      {"bytes that are no letters stay", "(Laka_7)", "(Łąka_7)", 1, none},
      {"tabs widened", "Laka\tx", "Łąka        x", 1, [] { Settings.TabsToSpaces = true; }},
      {"tabs kept", "Laka\tx", "Łąka\tx", 1, none},
      {"line ends", "Laka\r\nx\rLaka\r", "Łąka\nx\rŁąka\r", 2, [] { SetLineEnd(2); }},
      {"a hyphenated word is found whole", "La-\nka", "Łą-\nka", 1, [] { Settings.CheckHyphenatedWords = true; }},
      {"its line end converted", "La-\nka laka", "Łą-\r\nka łąka", 2,
       [] {
         // The word is put together across the LF, which must still come out as CR LF when it is
         // written after the hyphen.
         Settings.CheckHyphenatedWords = true;
         SetLineEnd(4);
       }},
      {"a held hyphen no letter follows", "ab- .Laka-", "ab- .Łąka-", 1, [] { Settings.CheckHyphenatedWords = true; }},
      {"unknown words marked", "Laka xyzw.", "Łąka  *> xyzw.", 1, [] { Settings.MarkUnknownWords = true; }},
  };
  Dictionary({"łąka", "łą", "ąąąą", "ććma", "sąd", "śąd", "źródło", "żródło", "żółw"});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Clears the settings of the row before, and with them the paths, mode and standards, which is
    // why these are set again here.
    ResetRecords();
    App.ProgramFolder = dir_;
    App.SourceFile = P("src.txt");
    App.TargetFile = P("dst.txt");
    App.ExternalMode = true;
    Standards(12, 1);
    SetLineEnd(1);
    Settings.SkipUnidentifiedWords = true;
    // Comes last so that a row can override the line end and settings just made.
    c.settings();
    // Both sides are turned into UTF-8 so that a failure prints readable words.
    EXPECT_EQ(MazoviaToUtf8(Convert(c.in)), MazoviaToUtf8(Mz(c.out).str()));
    EXPECT_NE(Info().find("przez program : " + std::to_string(c.by_program) + " "), std::string::npos) << Info();
  }
  EXPECT_EQ(IoErrorsReported, 0);  // missing buckets are empty ones
}

// The dictionary is in Mazovia, so a word found there still has to be turned into the target
// standard: Ł and ą come out as 9D and A5. The mark " *> " goes before an unknown word, in
// addition to the blank already there.
TEST_F(ConversionTest, TargetStandardOfTheDictionaryPath) {
  Standards(12, 2);
  Dictionary({"łąka"});
  Settings.MarkUnknownWords = true;
  Settings.SkipUnidentifiedWords = true;
  App.ShowResultInfo = false;
  // Not a batch run: no dialog opens and, with -IN, no window (the script is empty).
  WriteFile(P("src.txt"), "Laka xyzw.");
  ConvertText(false, 1);
  EXPECT_EQ(ReadFile(P("dst.txt")), "\x9D\xA5ka  *> xyzw.");
  EXPECT_TRUE(t.ScriptDone());
}

TEST_F(ConversionTest, BatchRunLeavesUnidentifiedWordsAndCountsThem) {
  Standards(12, 1);
  Dictionary({"łąka"});
  std::string word(300, 'a');
  // Alternating letters keep the word from being refused for equal letters in a row, so it is its
  // length of 300 that counts.
  for (std::size_t i = 1; i < word.size(); i += 2) word[i] = 'b';
  EXPECT_EQ(Convert("xyzw qq Laka abcd. " + word), Mz("xyzw qq Łąka abcd. ").str() + word);
  std::vector<std::string> messages;
  for (const Report& r : reports_)
    if (r.title == "Komunikat") messages.push_back(r.text);
  // The three are "xyzw", "abcd" and the overlong word. "qq" is too short to be looked up and is
  // not counted.
  EXPECT_EQ(messages, (std::vector<std::string>{"Słowo za długie ! maks. długość to 256 znaków.",
                                                "Niezidentyfikowanych słów: 3"}));
  EXPECT_NE(Info().find("przez użytkownika : 0 Poprawionych słów przez program : 1 "), std::string::npos);
  // Words left unidentified do not make the external run a failed one.
  EXPECT_EQ(ExternalRunErrors, 0);
}

// ---------------------------------------------------------------------------
// The correction dialog

constexpr int kX = 10, kY = 13;

TEST_F(ConversionTest, EscInTheCorrectionDialogStopsAfterTheWord) {
  Standards(12, 1);
  Dictionary({"łąka"});
  // "Laka" is corrected without asking, so the dialog opens first for "xyzw". The second "Laka"
  // shows whether anything after the interruption is still processed.
  WriteFile(P("src.txt"), "Laka xyzw.Laka more");
  t.Then([] {
    EXPECT_NE(RowText(kY).find(" Popraw słowo "), std::string::npos);
    EXPECT_EQ(RowText(kY + 2, kX + 3, kX + 13), "Słowo: xyzw");
    EXPECT_NE(RowText(kY + 5).find("Akceptuj"), std::string::npos);
    EXPECT_NE(RowText(kY + 5).find("Anuluj"), std::string::npos);
    // The progress window stays beneath with its line.
    EXPECT_NE(RowText(11).find("Bez Ogonkow -► Mazovia, Bez zmian"), std::string::npos);
  });
  t.Esc();
  // The information window opens after an interrupted run too, with the notice in its frame and
  // the counts reached so far.
  t.Then([] {
    EXPECT_EQ(RowText(15, 48, 67), " Operacja przerwana ");
    EXPECT_EQ(InfoLine(9), "Poprawionych słów przez użytkownika : 0");
    EXPECT_EQ(InfoLine(10), "    Poprawionych słów przez program : 1");
  });
  t.Enter();
  ConvertText(false, 1);
  // The word under correction and the full stop that ended it are written, and the rest of the
  // source is left out. The shortened target stays on disk.
  EXPECT_EQ(MazoviaToUtf8(ReadFile(P("dst.txt"))), "Łąka xyzw.");
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(ConversionTest, CorrectionsAreWrittenInTheTargetStandard) {
  Standards(12, 2);
  WriteFile(P("src.txt"), "xyzw abcd.");
  // The first word retyped (Enter on an empty field does nothing), the
  // second accepted with a click.
  t.Ext(term::kDel, term::kLeftShift).Enter().Text(Mz("żółw")).Enter();
  t.Then([] { EXPECT_EQ(RowText(kY + 2, kX + 3, kX + 13), "Słowo: abcd"); });
  t.Click(kX + 5, kY + 4);
  t.Then([] {
    // Accepting "abcd" without a change counts as a correction by the user as well.
    EXPECT_EQ(InfoLine(9), "Poprawionych słów przez użytkownika : 2");
    EXPECT_EQ(RowText(15).find("Operacja przerwana"), std::string::npos);
  });
  t.Enter();
  ConvertText(false, 1);
  // The word was typed in Mazovia and is converted on writing: żół becomes BE A2 88.
  EXPECT_EQ(ReadFile(P("dst.txt")), "\xBE\xA2\x88w abcd.");
  EXPECT_TRUE(t.ScriptDone());
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(ConversionTest, CorrectionDialogButtonsAndTab) {
  // The word is passed in and out. Typing goes in front of it, and an interrupted dialog must
  // leave it as it was.
  const struct {
    const char* what;
    std::function<void(term::HeadlessTerminal&)> script;
    Correction result;
    std::string word;
  } kCases[] = {
      {"Enter keeps the word", [](auto& s) { s.Enter(); }, Correction::kAccepted, "abc"},
      {"typed letters", [](auto& s) { s.Text("x").Enter(); }, Correction::kAccepted, "xabc"},
      {"Tab leaves the field, Enter accepts", [](auto& s) { s.Key(9).Enter(); }, Correction::kAccepted, "abc"},
      {"Tab twice edits again", [](auto& s) { s.Key(9).Key(9).Text("y").Enter(); }, Correction::kAccepted, "yabc"},
      {"right button is Tab", [](auto& s) { s.MouseTo(5, 5, 2).MouseTo(5, 5, 0).Esc(); }, Correction::kInterrupted,
       "abc"},
      {"Anuluj clicked", [](auto& s) { s.Click(kX + 20, kY + 4); }, Correction::kInterrupted, "abc"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    String255 word("abc");
    c.script(t);
    EXPECT_EQ(CorrectWordDialog(word), c.result);
    EXPECT_EQ(word, c.word);
    EXPECT_TRUE(t.ScriptDone());
    EXPECT_EQ(Windows.count, 0);
  }
  // In batch mode the dialog does not open and the answer is kLeft, which leaves the word to the
  // caller as unidentified.
  Dialogs.batch = true;
  String255 word("abc");
  EXPECT_EQ(CorrectWordDialog(word), Correction::kLeft);
}

// ---------------------------------------------------------------------------
// Runs that write nothing, the target dialog and the file list

TEST_F(ConversionTest, PointlessOperationLeavesTheTargetAlone) {
  Standards(2, 2);
  WriteFile(P("dst.txt"), "keep me");
  // The returned bytes are ignored because they would be the old content. The refusal must come
  // before the target is opened, or "keep me" would be lost.
  Convert("\xA5\r\n");
  EXPECT_EQ(ReadFile(P("dst.txt")), "keep me");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].title, "Komunikat");
  EXPECT_EQ(reports_[0].text, "Operacja nie ma sensu !");
  EXPECT_EQ(ExternalRunErrors, 1);
  // A line-end change is worth a run.
  SetLineEnd(2);
  EXPECT_EQ(Convert("\xA5\r\n"), "\xA5\n");
  // So are two different user standards.
  SetLineEnd(1);
  Standards(3, 4);
  // Set after Standards has loaded tables 3 and 4, so the numbers are equal while the slots
  // differ. Comparing numbers alone would refuse this run.
  App.SourceStandard = App.TargetStandard = UserStandardNumber;
  EXPECT_EQ(Convert("\xB9"), "\xA0");
  EXPECT_EQ(ExternalRunErrors, 1);
}

TEST_F(ConversionTest, TargetStandardDialog) {
  App.ExternalMode = false;
  WriteFile(P("src.txt"), "\x86");
  // Esc: no standard, no run, no target.
  t.Then([] { EXPECT_NE(RowText(4).find("Standard docelowy"), std::string::npos); });
  t.Esc();
  ConvertText(false, 1);
  // Esc also clears the standard chosen before, which SetUp had set to 2.
  EXPECT_EQ(App.TargetStandard, 0);
  EXPECT_FALSE(Exists(P("dst.txt")));
  // "8" chooses code page 852.
  t.Key('8');
  t.Then([] { EXPECT_EQ(InfoLine(11), "             Konwersja standardu na : Str. kodowa 852"); });
  t.Enter();
  ConvertText(false, 1);
  EXPECT_EQ(ReadFile(P("dst.txt")), "\xB9");
  EXPECT_TRUE(t.ScriptDone());
  // In external mode the slot is used as it was loaded.
  App.ExternalMode = true;
  // No dialog opens now, and the slot still holds the table chosen with "8", so the result is the
  // same byte.
  EXPECT_EQ(Convert("\x86"), "\xB9");
}

TEST_F(ConversionTest, FileListSameFileAndEmptySource) {
  WriteFile(P("a.txt"), "\x86");
  WriteFile(P("b.txt"), "\x92\x92");
  FileListNames = {"a.txt", "b.txt"};
  App.FileListMode = true;
  App.FileListCount = 2;
  // StepFileList('N') moves from -1 to the first file. The one ConvertText call then covers both,
  // with a statistics line for each.
  App.FileListIndex = -1;
  StepFileList('N');
  CollectReports();
  ConvertText(false, 1);
  EXPECT_EQ(ReadFile(P("a.tx1")), "\xA5");
  EXPECT_EQ(ReadFile(P("b.tx1")), "\x88\x88");
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_NE(reports_[0].text.find("Długość pliku : 1 "), std::string::npos);
  EXPECT_NE(reports_[1].text.find("Długość pliku : 2 "), std::string::npos);

  App.FileListMode = false;
  App.SourceFile = P("src.txt");
  // Opening the target would empty the source here, so the run must be refused first. The source
  // then still holds its one byte, and the message is the only report.
  App.TargetFile = P("src.txt");
  Convert("\x86");
  EXPECT_EQ(ReadFile(P("src.txt")), "\x86");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].text, "Plik docelowy jest plikiem źródłowym !");
  EXPECT_EQ(ExternalRunErrors, 1);

  App.TargetFile = P("dst.txt");
  EXPECT_EQ(Convert(""), "");
  // ReadFile gives "" for the empty target, so its existence is checked separately: an empty
  // source still creates a target and reports zero counts.
  EXPECT_TRUE(Exists(P("dst.txt")));
  EXPECT_NE(Info().find("Długość pliku : 0 Zamienionych linii : 0 Zamienionych znaków : 0 "), std::string::npos);
  EXPECT_EQ(IoErrorsReported, 0);
}

}  // namespace
