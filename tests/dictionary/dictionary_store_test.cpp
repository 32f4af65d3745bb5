// The dictionary bucket files: keys, lookup, append, line reading and errors.
#include "dictionary/dictionary_store.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "standards/standard_table.h"
#include "test_env.h"
#include "ui/codepage.h"
#include "ui/message_box.h"

namespace {

// Fixture that gives each test its own folder and batch dialogs, so an error message lands in
// reports_ instead of opening a window and waiting for a key.
class DictionaryStoreTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    LoadBuiltinStandard(InternalStandard, DictionarySlot());
    Dialogs.batch = true;
    // The hook gets views, so the text is copied into reports_ to outlive the call; the title is
    // dropped.
    Dialogs.report = [this](std::string_view, std::string_view lines) {
      reports_.emplace_back(lines);
    };
  }

  std::string Folder() const { return dir_ + "/SLOWNIK.DKT"; }
  // mkdir fails on an existing folder, so call this at most once in a test, and not after a
  // WordExists that has already created the folder. The ASSERT leaves only this helper; the test
  // itself runs on.
  void MakeFolder() const { ASSERT_EQ(mkdir(Folder().c_str(), 0777), 0); }
  // Replaces the whole bucket and takes the name as it stands, without the escaping of BucketPath.
  // The folder must exist already, because a stream that cannot open its file drops the content
  // silently.
  void WriteBucket(const std::string& name, const std::string& content) const {
    std::ofstream(Folder() + "/" + name, std::ios::binary) << content;
  }
  // A missing file and an empty one both read as "", so tests that need the difference also ask
  // Exists or Entries.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
  }
  // readdir promises no order, so the tests compare at most one name or just the size. A folder
  // that cannot be opened looks empty here.
  static std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      closedir(d);
    }
    return names;
  }
  // The callback returns false to keep the scan going to the end, and ScanBucket must then return
  // false as well. Each view is copied because it is used after the scan.
  static std::vector<std::string> Lines(std::string_view key) {
    std::vector<std::string> lines;
    EXPECT_FALSE(ScanBucket(key, [&](std::string_view l) {
      lines.emplace_back(l);
      return false;
    }));
    return lines;
  }

  std::vector<std::string> reports_;
};

// A Polish first letter in either case gives its plain letter and "!". Since ż already has "z!", ź
// is filed under "x!". Other first bytes give a one-byte key, with plain capitals lowered.
TEST_F(DictionaryStoreTest, KeysFollowTheFirstLetter) {
  const struct { const char* word; const char* key; } kCases[] = {
      {"ąb", "a!"}, {"Ącki", "a!"}, {"ćma", "c!"}, {"Ćma", "c!"}, {"ęx", "e!"}, {"Ęx", "e!"},
      {"łza", "l!"}, {"Łza", "l!"}, {"ńx", "n!"}, {"Ńx", "n!"}, {"óx", "o!"}, {"Óx", "o!"},
      {"śnieg", "s!"}, {"Śnieg", "s!"}, {"źle", "x!"}, {"Źle", "x!"}, {"żaba", "z!"},
      {"Żaba", "z!"}, {"zupa", "z"}, {"Zupa", "z"}, {"Kot", "k"}, {"7dni", "7"}, {"%", "%"},
      {"Ç", "Ç"},  // another Mazovia byte keeps its own one-byte name
  };
  for (const auto& c : kCases) EXPECT_EQ(BucketFileName(Mz(c.word)), Mz(c.key)) << c.word;
  EXPECT_EQ(BucketPath("z!"), dir_ + "/SLOWNIK.DKT/z!");
  Settings.DictionaryFolder = "INNY";
  EXPECT_EQ(DictionaryFolderPath(), dir_ + "/INNY");
}

// A lookup is also what prepares the dictionary: it makes the folder and an empty bucket for the
// word's key, and a word not found there is no error.
TEST_F(DictionaryStoreTest, FirstLookupCreatesFolderAndEmptyBucket) {
  EXPECT_FALSE(WordExists(Mz("Żaba")));
  struct stat st;
  ASSERT_EQ(stat(Folder().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(Entries(Folder()), std::vector<std::string>{Mz("z!").str()});
  EXPECT_EQ(Read(Folder() + "/" + Mz("z!").str()), "");
  EXPECT_EQ(IoErrorsReported, 0);
}

TEST_F(DictionaryStoreTest, AppendedWordsStandLowerCasedInTheirBuckets) {
  const struct { const char* word; const char* key; const char* stored; } kCases[] = {
      {"Żaba", "z!", "żaba"}, {"źle", "x!", "źle"}, {"zupa", "z", "zupa"},
      {"Ącki", "a!", "ącki"}, {"7dni", "7", "7dni"}, {"KOŃ", "k", "koń"},
  };
  for (const auto& c : kCases) {
    // This lookup must come before the append, since AppendWord does not create the folder or the
    // bucket.
    EXPECT_FALSE(WordExists(Mz(c.word))) << c.word;
    AppendWord(Mz(c.word));
    EXPECT_TRUE(WordExists(Mz(c.word))) << c.word;
    EXPECT_TRUE(WordExists(Mz(c.stored))) << c.word;
  }
  // Each word of the table has a bucket of its own, so the whole file can be compared with one
  // stored line.
  for (const auto& c : kCases)
    EXPECT_EQ(Read(BucketPath(Mz(c.key))), Mz(c.stored).str() + "\r\n") << c.word;

  // AppendWord does not look for duplicates: the same word again becomes a second line.
  AppendWord(Mz("Żaba"));
  EXPECT_EQ(Read(BucketPath(Mz("z!"))), Mz("żaba\r\nżaba\r\n").str());
  EXPECT_TRUE(WordExists(Mz("żaba")));
  EXPECT_EQ(IoErrorsReported, 0);
}

// The word asked for is lowered but the stored lines are not: "Kot" is looked up as "kot", which
// equals none of the four lines, as they differ in case or by a blank.
TEST_F(DictionaryStoreTest, LookupIsExactOnTheFirst255Bytes) {
  MakeFolder();
  std::string d255(255, 'd');
  WriteBucket("k", "Kot\r\n kot\r\nkot \r\nKOT\r\n");
  // This line has 300 bytes, of which 255 count. The 257-byte word below is cut to the same 255
  // and matches, while 254 bytes do not.
  WriteBucket("d", d255 + std::string(45, 'x') + "\r\n");
  const struct { std::string word; bool found; } kCases[] = {
      {"Kot", false}, {"kot", false},  {"KOT", false},
      {d255, true},   {d255 + "yy", true},  // the word is cut to 255 bytes as well
      {std::string(254, 'd'), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(WordExists(c.word), c.found) << c.word.size() << c.word;
  EXPECT_EQ(IoErrorsReported, 0);
}

TEST_F(DictionaryStoreTest, ScanBucketSplitsEveryKindOfLineEnd) {
  MakeFolder();
  std::string long_line = std::string(255, 'a') + std::string(45, 'b');
  // CR LF, a lone CR and a lone LF each end one line, so "ij\r\rkl" gives "ij", "" and "kl". The
  // 45 letters beyond byte 255 of the long line are dropped and do not start a new line.
  WriteBucket("m", "ab\r\ncd\ref\ngh\n\r\n\r\n" + long_line + "\r\nij\r\rkl");
  EXPECT_EQ(Lines("m"), (std::vector<std::string>{"ab", "cd", "ef", "gh", "", "", std::string(255, 'a'),
                                                 "ij", "", "kl"}));
  WriteBucket("e", "");
  EXPECT_TRUE(Lines("e").empty());
  // A CR as the last byte ends "x" without adding an empty line after it.
  WriteBucket("r", "x\r");
  EXPECT_EQ(Lines("r"), std::vector<std::string>{"x"});

  std::vector<std::string> seen;
  // Returning true stops the scan and becomes its result, so "ef" and the later lines are not
  // delivered.
  EXPECT_TRUE(ScanBucket("m", [&](std::string_view l) {
    seen.emplace_back(l);
    return l == "cd";
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(IoErrorsReported, 0);
}

// Lines of 9 bytes after a shifting first line put every phase of a line (and
// the CR LF pair itself) across each read boundary of a large bucket.
TEST_F(DictionaryStoreTest, ScanBucketJoinsLinesAcrossReadBoundaries) {
  MakeFolder();
  std::string body;
  for (int i = 0; i < 30000; ++i) body += "0123456\r\n";
  for (int shift = 0; shift < 9; ++shift) {
    // The body starts at offset shift + 1, so the offsets 1 to 9 cover all nine positions within a
    // 9-byte line.
    WriteBucket("w", std::string(static_cast<std::size_t>(shift), 'q') + "\n" + body + "wiersz");
    std::size_t count = 0, bad = 0;
    std::string first, last;
    ScanBucket("w", [&](std::string_view l) {
      if (count == 0) first = l;
      else if (count <= 30000 && l != "0123456") ++bad;
      last = l;
      ++count;
      return false;
    });
    // The first line, 30000 body lines and the unterminated "wiersz" make 30002. A CR LF pair torn
    // at a boundary and counted twice would raise this number.
    EXPECT_EQ(count, 30002u) << shift;
    EXPECT_EQ(bad, 0u) << shift;
    EXPECT_EQ(first, std::string(static_cast<std::size_t>(shift), 'q'));
    EXPECT_EQ(last, "wiersz");
  }
  EXPECT_TRUE(WordExists("wiersz"));
  EXPECT_FALSE(WordExists("w0123456"));
}

// Unlike WordExists, ScanBucket leaves the disk alone, whether the folder or just the bucket is
// missing, and reports no error.
TEST_F(DictionaryStoreTest, MissingBucketScansEmptyAndCreatesNothing) {
  EXPECT_TRUE(Lines("q").empty());
  EXPECT_FALSE(Exists(Folder()));
  MakeFolder();
  EXPECT_TRUE(Lines("q").empty());
  EXPECT_TRUE(Entries(Folder()).empty());
  EXPECT_EQ(IoErrorsReported, 0);
}

// The key stays the raw first byte; BucketPath turns it into "%" and two hex digits for the file
// name. Otherwise "/" or "." would lead to a path that is no file in the folder, and a zero byte
// would end the path early.
TEST_F(DictionaryStoreTest, UnsafeFirstBytesStayInsideTheFolder) {
  const struct { std::string word; std::string key; std::string file; } kCases[] = {
      {"/etc", "/", "%2F"},
      {".", ".", "%2E"},
      {"..x", ".", "%2E"},
      {"\x01" "a", "\x01", "%01"},
      {std::string("\0b", 2), std::string(1, '\0'), "%00"},
      {"\x7F", "\x7F", "%7F"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(BucketFileName(c.word), c.key);
    EXPECT_EQ(BucketPath(c.key), Folder() + "/" + c.file);
    EXPECT_FALSE(WordExists(c.word));
    AppendWord(c.word);
    EXPECT_TRUE(WordExists(c.word));
  }
  // "." and "..x" share the key ".", so six words make five files and this one holds two lines in
  // the order of appending.
  EXPECT_EQ(Read(Folder() + "/%2E"), ".\r\n..x\r\n");
  EXPECT_EQ(Read(Folder() + "/%00"), std::string("\0b\r\n", 4));
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"SLOWNIK.DKT"});
  EXPECT_EQ(Entries(Folder()).size(), 5u);
  EXPECT_EQ(BucketPath(".."), Folder() + "/%2E%2E");
  EXPECT_EQ(IoErrorsReported, 0);
}

TEST_F(DictionaryStoreTest, FolderThatCannotBeMadeIsReportedOnce) {
  std::ofstream(dir_ + "/plik") << "x";
  const struct { const char* program_folder; const char* message; } kCases[] = {
      {"/plik", "Błąd nr : 3"},  // a file where a folder should be
      {"/brak", "Błąd nr : 2"},  // only one level is created
  };
  for (const auto& c : kCases) {
    // Both counters start afresh for each row, so one failed lookup must account for exactly one
    // error and one message.
    App.ProgramFolder = dir_ + c.program_folder;
    reports_.clear();
    IoErrorsReported = 0;
    EXPECT_FALSE(WordExists("kot")) << c.program_folder;
    EXPECT_EQ(IoErrorsReported, 1) << c.program_folder;
    ASSERT_EQ(reports_.size(), 1u);
    // rfind from position 0 tests for a prefix, as more text may follow the number. The expected
    // text passes through Mazovia and back because the report arrives in UTF-8.
    EXPECT_EQ(reports_[0].rfind(MazoviaToUtf8(Mz(c.message)), 0), 0u) << reports_[0];
  }
  EXPECT_FALSE(Exists(dir_ + "/brak"));
  EXPECT_EQ(Read(dir_ + "/plik"), "x");
}

TEST_F(DictionaryStoreTest, FailedAppendLeavesTheBucketWhole) {
  AppendWord("kot");  // no bucket yet: nothing is created
  EXPECT_EQ(IoErrorsReported, 1);
  EXPECT_FALSE(Exists(Folder()));

  EXPECT_FALSE(WordExists("kot"));
  AppendWord("kot");
  // A file-size limit that lets only part of the next line in.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process; when it is ignored, the write past the limit fails with
  // an error that the code can handle.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old_limit;
  // "kot\r\n" takes 5 bytes and "krokodyl\r\n" needs 10 more, so just half of the new line fits.
  // Only the soft limit is lowered, which lets the process raise it again.
  limit.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  AppendWord("krokodyl");
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  signal(SIGXFSZ, old_handler);

  EXPECT_EQ(IoErrorsReported, 2);
  EXPECT_EQ(Read(BucketPath("k")), "kot\r\n");
  // If the partial line had stayed, "kura" would be joined to its remains.
  AppendWord("kura");
  EXPECT_EQ(Read(BucketPath("k")), "kot\r\nkura\r\n");
  EXPECT_EQ(IoErrorsReported, 2);
}

}  // namespace
