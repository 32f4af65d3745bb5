#include "standards/conversion.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/main_screen.h"
#include "dictionary/dictionary_store.h"
#include "standards/standard_dialogs.h"
#include "standards/standard_table.h"
#include "ui/codepage.h"
#include "ui/io_result.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/string_ops.h"
#include "ui/text_output.h"
#include "ui/window_stack.h"

namespace {

constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

bool IsAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int32_t Clamp32(int64_t n) { return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)); }

// ---------------------------------------------------------------------------
// The plain path

// Each source byte written as the target's letter of the first source
// letter it equals; the letters are counted.
ByteMap LetterMap() {
  ByteMap map = ByteMap::Identity();
  const LetterSet& from = SourceSlot().letters;
  const LetterSet& to = TargetSlot().letters;
  // From the last index down, so that the first matching index wins.
  for (std::size_t k = from.size(); k-- > 0;) {
    map.to[from[k]] = to[k];
    map.counted[from[k]] = 1;
  }
  return map;
}

// The header length of a dBase IV file (bytes 8 and 9, low byte first) when
// it is shorter than the file: 0 when there is none to keep, -1 when it
// could not be read.
int64_t DbfHeaderLength(const ProcessRun& run) {
  if (run.size < 10) return 0;
  unsigned char b[2];
  ssize_t got;
  do {
    got = pread(run.source.fd(), b, 2, 8);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    ReportIoError(IoResultFromErrno(errno, false));
    return -1;
  }
  if (got < 2) return 0;
  const int64_t length = b[0] | (b[1] << 8);
  return length < run.size ? length : 0;
}

void ConvertPlain(ProcessRun& run, int format, ConversionCounters& counters) {
  if (format == 2) {
    const int64_t header = DbfHeaderLength(run);
    if (header < 0) return;
    if (header > 0) {
      // The header is copied as it is, without the Esc question.
      const bool esc = run.check_esc;
      run.check_esc = false;
      CopyThroughMap(run, ByteMap::Identity(), false, header);
      run.check_esc = esc;
    }
  }
  counters.replaced_letters = Clamp32(CopyThroughMap(run, LetterMap(), true));
}

// ---------------------------------------------------------------------------
// The dictionary-aided path

// A word that ends (at a byte that is no letter, or at the end of the
// source): looked up when longer than Settings.MinWordLength, and asked
// about when not found. True when the run is to stop after it.
bool SettleWord(PendingWord& word, ConversionCounters& counters) {
  if (word.text.size() <= Settings.MinWordLength) return false;
  if (IdentifyWord(word.text)) {
    ++counters.corrected_by_program;
    return false;
  }
  bool stop = false;
  if (Settings.SkipUnidentifiedWords) {
    ++counters.unidentified;
  } else {
    switch (CorrectWordDialog(word.text)) {
      case Correction::kAccepted:
        ++counters.corrected_by_user;
        break;
      case Correction::kLeft:
        ++counters.unidentified;
        break;
      case Correction::kInterrupted:
        ++counters.unidentified;
        stop = true;
        break;
    }
  }
  if (Settings.MarkUnknownWords) word.unknown = true;
  return stop;
}

void ConvertWithDictionary(ProcessRun& run, ConversionCounters& counters) {
  PendingWord word;
  const uint8_t max_repeats = Settings.MaxRepeatedChars;
  while (run.More()) {
    const uint8_t c = run.Next();
    if (IsAsciiLetter(c)) {
      String255& w = word.text;
      // The count of repeated letters starts again with every word.
      if (w.empty() || c != w[w.size() - 1]) word.repeats = 0;
      else if (word.repeats < UINT8_MAX) ++word.repeats;
      if (max_repeats > 1 && word.repeats >= max_repeats) {
        // A run of one letter is no word: written as it is, without a lookup.
        FlushWord(run, word);
        word.repeats = 0;
      } else if (w.size() == String255::kCapacity) {
        MessageBox(25, 10, 15, 2, Mz(" Komunikat "), Mz("Słowo za długie !"),
                   Mz("maks. długość to 256 znaków."), "");
        FlushWord(run, word);
      } else {
        w += c;
        if (Settings.CheckHyphenatedWords) run.hyphen_pending = false;
      }
      continue;
    }
    if (CollectHyphenation(run, word.text)) continue;
    const bool stop = SettleWord(word, counters);
    FlushWord(run, word);
    if (stop) run.Interrupt();
  }
  if (!word.text.empty() || !run.hyphen_buffer.empty()) {
    // A run stopped early writes the word as it is.
    const bool ended = run.interrupted || run.stopped_by_write_error();
    const bool stop = !ended && SettleWord(word, counters);
    FlushWord(run, word, false);
    if (stop) run.Interrupt();
  }
}

// ---------------------------------------------------------------------------
// The correction dialog

// The dialog's buttons under the mouse: Enter, Esc, or 0 elsewhere (then the
// button is waited for to be let go).
uint8_t ClickedButton(int x, int y) {
  if (ClickedIn(x + 2, y + 4, x + 14, y + 4, 1, true, true)) return kEnter;
  if (ClickedIn(x + 17, y + 4, x + 28, y + 4, 1, true, true)) return kEsc;
  WaitMouseRelease();
  return 0;
}

// Waits outside the field for Tab, Enter or Esc; the right button is Tab.
uint8_t DialogKey(int x, int y) {
  for (;;) {
    if (KeyPressed()) {
      uint8_t key = ReadKey();
      if (key == 0) ReadKey();
      else if (key == kTab || key == kEnter || key == kEsc) return key;
    } else if (MouseButtonDown(2)) {
      WaitMouseRelease();
      return kTab;
    } else if (MouseButtonDown(1)) {
      uint8_t key = ClickedButton(x, y);
      if (key != 0) return key;
    } else {
      WaitForInput();
    }
  }
}

// The edit field; Enter on an empty field goes on editing. Returns Enter,
// Esc, or 0 when the field was left with Tab or a click beside the buttons.
uint8_t EditWordField(int x, int y, String255& text) {
  uint8_t key = 0;
  TextColour(15);
  EditLine(x + 3, y + 3, App.HighlightColour, 38, 255, 1, "", text, text, key);
  while (key == kEnter && text.empty() && !MouseButtonDown(1))
    EditLine(x + 3, y + 3, App.HighlightColour, 38, 255, 1, "", text, text, key);
  HideCursor();
  if (MouseButtonDown(1)) {
    key = ClickedButton(x, y);
  } else if (key == kTab) {
    WaitMouseRelease();
    key = 0;
  }
  String255 shown = LeftPart(text, 38);
  shown += Blanks(38 - static_cast<int>(shown.size()));
  WriteAt(x + 3, y + 3, 15, App.WindowColour, shown);
  return key;
}

void DrawCorrectionButtons(int x, int y) {
  DrawButton(x + 2, y + 5, 15, 1, 0, 3, 3, 14, 0, 0, Mz(" Akceptuj (*◄┘*)  "));
  DrawButton(x + 17, y + 5, 15, 4, 0, 3, 3, 14, 0, 0, Mz(" Anuluj (*Esc*)  "));
}

// ---------------------------------------------------------------------------
// The run

// Same standard and no line-end change: there is nothing to do.
bool NothingToConvert() {
  return App.TargetStandard == App.SourceStandard && App.LineEndFrom == App.LineEndTo &&
         TargetSlot().letters == SourceSlot().letters;
}

void RunConversion(int format) {
  const bool dictionary = App.SourceWithoutDiacritics;
  ProcessSpec job;
  job.title = Mz(" Konwersja ");
  job.text = SourceSlot().name + Mz(" -► ") + TargetSlot().name + ", " + LineEndName(App.LineEnd);
  ConversionCounters counters;
  job.work = [&](ProcessRun& run) {
    counters = ConversionCounters{};
    if (dictionary) ConvertWithDictionary(run, counters);
    else ConvertPlain(run, format, counters);
  };
  job.finish = [&](ProcessRun& run) {
    const bool go_on = ConversionStats(run, counters, dictionary);
    // A batch run leaves unidentified words as they are and says how many.
    if (Dialogs.batch && counters.unidentified > 0)
      MessageBox(25, 7, 15, 2, Mz(" Komunikat "),
                 Mz("Niezidentyfikowanych słów: ") + IntToStr(counters.unidentified), "", "");
    return go_on;
  };
  RunProcess(job);
}

}  // namespace

void ConvertText(bool print, int format) {
  // Printing with conversion is not done here.
  if (print) return;
  if (!App.ExternalMode) ChooseStandard(Mz(" Standard docelowy "), false, 4, 18);
  ShowHint(Mz("Konwersja tekstu (ESC - przer. operacji)"));
  if (App.TargetStandard != 0) {
    // Decided before any target is created, so that none is emptied.
    if (NothingToConvert()) {
      if (!App.SourceFile.empty()) {
        MessageBox(25, 7, 15, 4, Mz(" Komunikat "), Mz("Operacja nie ma sensu !"), "", "");
        if (App.ExternalMode) ++ExternalRunErrors;
      }
    } else {
      RunConversion(format);
    }
  }
  ShowHint(Mz("Wybór opcji"));
}

bool IdentifyWord(String255& word) {
  if (word.empty()) return false;
  const String255 plain = LowerCaseWord(word, SourceSlot());
  const LetterSet& plain_letters = BuiltinStandards[12].letters;
  String255 candidate = plain;
  String255 found;
  std::size_t next = 0;  // the next Polish letter to try for the first one
  for (;;) {
    // A missing bucket scans as empty: the search goes on with the next letter.
    const bool hit = ScanBucket(BucketFileName(candidate), [&](std::string_view line) {
      // Converting keeps the length: other lengths cannot match.
      if (line.size() != plain.size()) return false;
      if (ConvertWord(line, DictionarySlot(), SourceSlot()) != plain) return false;
      found = line;
      return true;
    });
    if (hit) break;
    std::size_t k = next;
    while (k < 9 && plain_letters[k] != plain[0]) ++k;
    if (k == 9) return false;
    candidate[0] = DictionarySlot().letters[k];
    next = k + 1;
  }
  // The word's capitals, Polish ones through the dictionary's letter.
  for (std::size_t b = 0; b < found.size() && b < word.size(); ++b) {
    if (word[b] < 'A' || word[b] > 'Z') continue;
    found[b] = IsPolishLetter(found[b], DictionarySlot()) ? UpperCaseLetter(found[b], DictionarySlot()) : word[b];
  }
  word = ConvertWord(found, DictionarySlot(), TargetSlot());
  return true;
}

Correction CorrectWordDialog(String255& word, int x, int y) {
  // Nobody to ask: the word stays as it is.
  if (Dialogs.batch) return Correction::kLeft;
  int handle = OpenWindow(x, y, x + 42, y + 6, 15, 3, 3, 2, 0, 1, Mz(" Popraw słowo "), "");
  DrawCorrectionButtons(x, y);
  WriteAt(x + 3, y + 2, 15, 3, Mz("Słowo: ") + LeftPart(word, 30));
  String255 edit = word;
  uint8_t key = kTab;  // the dialog starts in its field
  for (;;) {
    if (key == kTab) key = EditWordField(x, y, edit);
    if (key == kEsc || (key == kEnter && !edit.empty())) break;
    if (key == kEnter) DrawCorrectionButtons(x, y);
    key = DialogKey(x, y);
  }
  HideCursor();
  if (handle != 0) CloseWindow();
  if (key == kEsc) return Correction::kInterrupted;
  word = ConvertWord(edit, DictionarySlot(), TargetSlot());
  return Correction::kAccepted;
}

void FlushWord(ProcessRun& run, PendingWord& word, bool with_current) {
  if (!word.text.empty()) {
    if (Settings.MarkUnknownWords && word.unknown) run.Write(" *> ");
    if (Settings.CheckHyphenatedWords) WriteHyphenatedWord(run, word.text);
    else run.Write(word.text);
    word.unknown = false;
  }
  // Whatever is still held goes out: no byte of the source is lost.
  FlushHyphenBuffer(run);
  if (with_current) {
    const uint8_t c = run.current;
    if (run.line_ends_active && c == run.line_end_from[0]) WriteLineEnd(run);
    else if (Settings.TabsToSpaces && c == kTab) run.Write("        ");
    else run.Put(c);
  }
  word.text.clear();
}

bool ConversionStats(const ProcessRun& run, const ConversionCounters& counters, bool dictionary_path) {
  std::vector<String255> lines;
  lines.push_back(Mz("                      Długość pliku : ") + IntToStr(App.SourceSize));
  lines.push_back(Mz("                 Zamienionych linii : ") + IntToStr(run.converted_lines));
  if (dictionary_path) {
    lines.push_back(Mz("Poprawionych słów przez użytkownika : ") + IntToStr(counters.corrected_by_user));
    lines.push_back(Mz("    Poprawionych słów przez program : ") + IntToStr(counters.corrected_by_program));
  } else {
    lines.push_back(Mz("                Zamienionych znaków : ") + IntToStr(counters.replaced_letters));
    lines.emplace_back();  // row T+4 stays empty
  }
  lines.push_back(Mz("             Konwersja standardu na : ") + TargetSlot().name);
  lines.push_back(Mz("        Konwersja znaku końca linii : ") + LineEndName(App.LineEnd));
  return ShowProcessInfo(10, 6, 9, run.interrupted, lines, ResultInfoDisplay());
}
