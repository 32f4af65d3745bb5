// The main dictionary: a folder of bucket files, one per first letter, each
// holding lower-case Mazovia words one per CR LF line, in the order they were
// added. Nothing is cached: every operation opens its bucket, works and
// closes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/string255.h"

// Lines longer than this are read cut to their first MaxDictionaryLine bytes.
constexpr std::size_t MaxDictionaryLine = 255;

// App.ProgramFolder + "/" + Settings.DictionaryFolder.
std::string DictionaryFolderPath();

// The key of the bucket that holds (or would hold) the word: "a!", "c!", "e!",
// "l!", "n!", "o!", "s!", "x!" (for ź) or "z!" for a word starting with a small
// or capital Polish letter, otherwise its lower-cased first byte. Empty for an
// empty word.
String255 BucketFileName(std::string_view word);

// The path of the bucket with the given key. A one-byte key that cannot be a
// file name of its own ("/", ".", a control byte, 0) is written as "%XX", its
// hex code, so no key leaves the dictionary folder or names the folder itself.
// Bytes 0x80-0xFF stay raw.
std::string BucketPath(std::string_view key);

// True when the word's bucket holds a line equal, byte for byte, to the word
// lower-cased with LowerCaseWord and DictionarySlot(). A missing bucket is
// created empty, and a missing dictionary folder (one level) with it. I/O
// errors are shown with ReportIoError and answer false.
bool WordExists(std::string_view word);

// Adds the lower-cased word as a new last line of its bucket, which must exist
// (WordExists creates it). On any error ReportIoError shows it and the bucket
// is left as it was: never a partial line.
void AppendWord(std::string_view word);

// Calls fn with each line of the bucket in turn (each cut to MaxDictionaryLine
// bytes; CR LF, a lone CR, a lone LF and the end of the file all end a line),
// until fn returns true. The view is valid only during the call. Returns true
// when fn stopped the scan. A missing bucket or dictionary folder counts as an
// empty bucket (no message, nothing created); other failures are shown with
// ReportIoError and return false.
bool ScanBucket(std::string_view key, const std::function<bool(std::string_view)>& fn);
