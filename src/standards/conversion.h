// "Konwersja tekstu": the source rewritten in the target standard. Every
// Polish letter of the source standard becomes the same letter of the target
// standard and line ends follow App.LineEnd. A source written without Polish
// letters (App.SourceWithoutDiacritics) is converted word by word: each word
// is found in the dictionary by its plain letters and written with the
// dictionary's Polish letters in the target standard.
#pragma once

#include <cstdint>

#include "standards/process_frame.h"
#include "ui/string255.h"

// The counters of one file's run (the converted line ends are the run's own).
struct ConversionCounters {
  int32_t replaced_letters = 0;      // plain path
  int32_t corrected_by_user = 0;     // dictionary-aided path
  int32_t corrected_by_program = 0;  // dictionary-aided path
  int32_t unidentified = 0;          // words neither found nor corrected
};

// The word being collected on the dictionary-aided path (ASCII letters only
// until it is identified or corrected).
struct PendingWord {
  String255 text;
  uint8_t repeats = 0;   // how many times in a row the last letter came again
  bool unknown = false;  // written with " *> " before it (Settings.MarkUnknownWords)
};

// The command (2, 3): asks for the target standard (not in external mode),
// then converts App.SourceFile, or each file of the list, into
// App.TargetFile. `format` 2 keeps a dBase IV header as it is. Printing with
// conversion (print set) is not done here.
void ConvertText(bool print, int format);

// Finds the word (plain letters, as in the source) in the dictionary: the
// bucket of its first letter first, then those of the Polish letters that
// letter stands for. When found, the word becomes the dictionary's spelling
// in the target standard, with the word's capitals kept, and true is returned.
bool IdentifyWord(String255& word);

enum class Correction {
  kAccepted,     // the word was replaced by the typed text in the target standard
  kLeft,         // left as it was (batch runs have nobody to ask)
  kInterrupted,  // Esc: the run stops after this word
};
// The " Popraw słowo " dialog at column x, row y for a word that could not
// be identified.
Correction CorrectWordDialog(String255& word, int x = 10, int y = 13);

// Writes the pending word (with its mark and what CollectHyphenation held),
// then, with `with_current`, the current byte with its line end converted
// or its tab widened; empties the word.
void FlushWord(ProcessRun& run, PendingWord& word, bool with_current = true);

// The information window of a run; false when it asked to stop the file list.
bool ConversionStats(const ProcessRun& run, const ConversionCounters& counters, bool dictionary_path);
