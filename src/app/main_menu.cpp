/*
 * Holds the texts and numbers of the main menu as tables and fills a MenuBar from them. A row's
 * item number is the command that DispatchCommand receives, while its place in the table,
 * separators included, is its row in the drop-down. The two differ after the first separator, so
 * code that addresses a row must not use the item number. Check marks are worked out from App
 * while the bar is being built, and a bar that is kept does not update them by itself.
 */
#include "app/main_menu.h"

#include "app/app_state.h"
#include "ui/codepage.h"
#include "ui/menu_bar.h"

namespace {

// One line of a drop-down. The item number is free of the position: in kPlik the file format
// stands in row 4 but is item 3.
struct Row {
  const char* text;  // nullptr: a separator
  int item;
  int check;  // check-mark kind of the row, 0 none
};

// The order gives the menu numbers: index 0 is menu 1 and index 8 is menu 9, the exit. kMenus must
// keep the same order.
const char* const kTitles[9] = {"Plik",  "Proces",  "Słownik", "Standard", "Linia",
                                "Dodatki", "Opcje", "Informacje", "Wyjscie"};

const Row kPlik[] = {
    {"Źródłowy ...       <Z>", 1, 0}, {"Docelowy ...       <D>", 2, 0}, {nullptr, 0, 0},
    {"Format pliku     ► <F>", 3, 0}, {nullptr, 0, 0},
    {"Lista plików ...   <L>", 4, 0}, {"   ├─ Następny     <]>", 5, 0},
    {"   └─ Poprzedni    <[>", 6, 0}, {nullptr, 0, 0},
    {"Usuwanie ...       <X>", 7, 0}, {"Zmiana nazwy ...   <Y>", 8, 0},
};
// ApplySourceFormatToMenu names rows of this table by position, so adding, moving or removing a
// row or separator here means changing its list too.
const Row kProces[] = {
    {"Sprawdzanie tekstu ...     <S>", 1, 0}, {"Przeglądanie tekstu ...    <Q>", 2, 0},
    {nullptr, 0, 0},
    {"Konwersja standardu ...    <K>", 3, 0}, {"Analiza tekstu ...         <A>", 4, 0},
    {nullptr, 0, 0},
    {"Drukowanie ...             <P>", 5, 0}, {"Drukowanie z konwersją ... <V>", 6, 0},
    {nullptr, 0, 0},
    {"Szyfrow. / Deszyfrow. ...  <+>", 7, 0}, {"Czyszczenie tekstu ...     <|>", 8, 0},
    {nullptr, 0, 0},
    {"Samouczenie ...            <N>", 9, 0},
};
const Row kSlownik[] = {
    {"Przeglądanie ...     <T>", 1, 0}, {nullptr, 0, 0},
    {"Poprawianie ...      <C>", 2, 0}, {"Dopisywanie ...      <I>", 3, 0},
    {"Usuwanie ...         <U>", 4, 0}, {nullptr, 0, 0},
    {"Dodatkowy ...        </>", 6, 0},
};
// Items 1 to 12 are passed on as the numbers of built-in standards, so they cannot be renumbered
// freely. Item 13 opens the choice of a user standard.
const Row kStandard[] = {
    {"Mazovia           <1>", 1, 1}, {"Latin 2           <2>", 2, 1},
    {"Strona kodowa 852 <3>", 3, 1}, {"Microvex          <4>", 4, 1},
    {"Cyfromat          <5>", 5, 1}, {"CSK               <6>", 6, 1},
    {"DHN               <7>", 7, 1}, {nullptr, 0, 0},
    {"Amiga PL          <8>", 8, 1}, {"xJP               <9>", 9, 1},
    {nullptr, 0, 0},
    {"Apple PL          <0>", 10, 1}, {nullptr, 0, 0},
    {"Klub Atari        <->", 11, 1}, {nullptr, 0, 0},
    {"Bez ogonków       <=>", 12, 1}, {"Inny ...          <\\>", 13, 1},
};
// The item numbers are the values SetLineEnd takes.
const Row kLinia[] = {
    {"Bez zmian     <Alt+1>", 1, 2}, {nullptr, 0, 0},
    {"CRLF -► LF    <Alt+2>", 2, 2}, {"CRLF -► CR    <Alt+3>", 3, 2},
    {"  LF -► CRLF  <Alt+4>", 4, 2}, {"  CR -► CRLF  <Alt+5>", 5, 2},
    {"  LF -► CR    <Alt+6>", 6, 2}, {"  CR -► LF    <Alt+7>", 7, 2},
};
const Row kDodatki[] = {{"Tabela ASCII ... <Ctrl+Q>", 1, 0}};
const Row kOpcje[] = {
    {"Konfiguracje ... <Ctrl+K>", 1, 0}, {nullptr, 0, 0},
    {"Ładuj            <Ctrl+L>", 2, 0}, {"Zapisz           <Ctrl+Z>", 3, 0},
    {nullptr, 0, 0},
    {"Ładuj jako ...   <Ctrl+O>", 4, 0}, {"Zapisz jako ...  <Ctrl+X>", 5, 0},
};
const Row kInformacje[] = {
    {"O Programie ...  <Ctrl+A>", 1, 0}, {"Dokumentacja ... <Ctrl+D>", 2, 0},
    {"Argumenty ...    <Ctrl+Y>", 3, 0}, {nullptr, 0, 0},
    {"Włącz / wyłącz   <Ctrl+TAB>", 4, 0},
};

struct Menu {
  const Row* rows;
  int count;
};
// Takes the row count from the array's size, so it works only on the arrays themselves, not on
// pointers to them.
#define MENU(rows) {rows, static_cast<int>(sizeof(rows) / sizeof(rows[0]))}
// The last entry has no rows. Its count of 0 keeps BuildMainMenu from touching the null pointer.
const Menu kMenus[9] = {MENU(kPlik),   MENU(kProces), MENU(kSlownik),
                        MENU(kStandard), MENU(kLinia), MENU(kDodatki),
                        MENU(kOpcje),  MENU(kInformacje), {nullptr, 0}};
#undef MENU

}  // namespace

// The blanks are as wide as the mark, which keeps the texts of a menu aligned. Kind 0 adds
// nothing.
String255 CheckMarkPrefix(int kind, int item) {
  if (kind == 1) return Mz(item == App.SourceStandard ? "√ " : "  ");
  if (kind == 2) return Mz(item == App.LineEnd ? "√ " : "  ");
  return String255();
}

void BuildMainMenu(MenuBar& menu) {
  InitMenuBar(4, 2, App.MenuNumber, App.ItemRow, 2, 76, 15, App.WindowColour, App.HighlightColour,
              7, 2, 0, 1, 1, 0, 0, 0, menu);
  for (const char* title : kTitles) AddMenuTitle(Mz(title), menu);
  // The tables count from 0 but the menu functions from 1, hence m + 1.
  for (int m = 0; m < 9; ++m) {
    for (int r = 0; r < kMenus[m].count; ++r) {
      const Row& row = kMenus[m].rows[r];
      if (row.text == nullptr) {
        AddMenuSeparator(m + 1, menu);
      } else {
        AddMenuItem(m + 1, CheckMarkPrefix(row.check, row.item) + Mz(row.text), row.item, menu);
      }
    }
  }
}

void ApplySourceFormatToMenu(int format, MenuBar& menu) {
  // Rows of the Proces menu counted from 1 with separators, not item numbers. Rows 3, 6, 9 and 12
  // are separators, and row 4, the conversion (item 3), is left out, so it stays available for
  // format 2. Row 5, for example, is item 4, the text analysis.
  static const int kRows[] = {1, 2, 5, 7, 8, 10, 11, 13};
  for (int row : kRows) {
    // Format 1 brings back what format 2 disabled, which is needed when the bar is kept across a
    // change of format. Other values change nothing.
    if (format == 1) EnableMenuItem(2, row, menu);
    else if (format == 2) DisableMenuItem(2, row, menu);
  }
}
