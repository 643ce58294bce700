/*
 * Paints two pictures: an intro, written line by line from the top, that waits for ENTER, and a
 * banner on rows 1 to 8, placed by cursor moves, that returns without waiting. The intro's large
 * lettering is kept as strings of ink letters, and a table gives each letter its character,
 * foreground and background. Both pictures start from a cleared screen. A colour stays in force in
 * the sink until the next one is set, so the order of colour calls and writes matters throughout.
 */
#include "game/shell/title_screens.h"

#include <array>
#include <string>

#include "door/terminal/output.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/shell/block_art.h"
#include "platform/colours.h"

namespace {

// These are code page 437 bytes, given as numbers because each of these characters would take more
// than one byte in a UTF-8 source file.
constexpr std::uint8_t fullBlock = 0xDB;
constexpr std::uint8_t upperHalf = 0xDF;
constexpr std::uint8_t lowerHalf = 0xDC;
constexpr std::uint8_t leftHalf = 0xDD;
constexpr std::uint8_t rightHalf = 0xDE;
constexpr std::uint8_t lightShade = 0xB0;
constexpr std::uint8_t mediumShade = 0xB1;
constexpr std::uint8_t darkShade = 0xB2;
constexpr std::uint8_t middleDot = 0xFA;
constexpr std::uint8_t degree = 0xF8;

// The maker's logo: SEDGE in light blue fading to blue, a moon on light
// grey, reeds in light green, and a line of water under it.
constexpr std::array<ArtInk, 14> logoInks{{
    {'#', fullBlock, colour::lightBlue, colour::black},
    {'v', lowerHalf, colour::lightBlue, colour::black},
    {'^', upperHalf, colour::lightBlue, colour::black},
    {'%', darkShade, colour::lightBlue, colour::blue},
    {'=', fullBlock, colour::blue, colour::black},
    {'n', upperHalf, colour::blue, colour::black},
    {'g', lightShade, colour::lightBlue, colour::lightGrey},
    {'r', rightHalf, colour::lightGreen, colour::black},
    {'l', leftHalf, colour::lightGreen, colour::black},
    {'o', degree, colour::lightGreen, colour::black},
    {'.', middleDot, colour::lightGreen, colour::black},
    {'w', mediumShade, colour::blue, colour::black},
    {'x', lightShade, colour::lightBlue, colour::blue},
    {'*', middleDot, colour::lightBlue, colour::black},
}};

// The game's name: THE in yellow over brown, FEN in light blue over cyan
// and blue, with a light grey sheen along its top.
constexpr std::array<ArtInk, 8> nameInks{{
    {'Y', fullBlock, colour::yellow, colour::black},
    {'b', mediumShade, colour::yellow, colour::brown},
    {'y', upperHalf, colour::brown, colour::black},
    {'g', lightShade, colour::lightBlue, colour::lightGrey},
    {'L', fullBlock, colour::lightBlue, colour::black},
    {'c', mediumShade, colour::lightBlue, colour::cyan},
    {'k', darkShade, colour::lightBlue, colour::blue},
    {'n', upperHalf, colour::blue, colour::black},
}};

// Ending the line puts the cursor back at column 1, and column has to say the same before
// WriteArtRow gets it for the next row.
void EndRow(OutputSink& out, int& column) {
  WriteLine(out, "");
  column = 1;
}

// Each piece is a start column and its ink letters, listed from left to right. In the first row
// the lettering takes columns 17 to 45 and the picture beside it starts at 49.
void WriteLogo(OutputSink& out) {
  int column = 1;
  WriteArtRow(out, logoInks, {{17, "v#### ##### ####v v#### #####"}, {49, "o  .   gg"}}, column);
  EndRow(out, column);
  WriteArtRow(out, logoInks, {{17, "#     #     #   # #     #    "}, {51, ".   gggg"}}, column);
  EndRow(out, column);
  WriteArtRow(out, logoInks, {{17, "^%%%v %%%%  %   % %  %% %%%% "}, {50, "l  *  r"}}, column);
  EndRow(out, column);
  WriteArtRow(out, logoInks, {{17, "    = =     =   = =   = =    "}, {49, "rl  l rl"}}, column);
  EndRow(out, column);
  WriteArtRow(out, logoInks, {{17, "====n ===== ====n n===n ====="}, {48, "rrl rl rl r"}}, column);
  EndRow(out, column);
  // The water fills columns 17 to 42, so the 16 characters written straight after it end at column
  // 58, below the last reed. WriteText does not advance column, but EndRow resets it before it is
  // used again.
  WriteArtRow(out, logoInks, {{17, "wxwxwxwxwxwxwxwxwxwxwxwxwx"}}, column);
  SetForeground(out, colour::white);
  WriteText(out, " S O F T W A R E");
  EndRow(out, column);
}

// THE starts at column 9 and FEN at column 46 in all six rows. The shading comes from changing the
// ink letter from row to row: Y, b, y for THE and g, L, c, k, n for FEN.
void WriteGameName(OutputSink& out) {
  int column = 1;
  WriteArtRow(out, nameInks,
              {{9, "YYYYYYYYY  YY     YY  YYYYYYYY"}, {46, "gggggggg  gggggggg  gg     gg"}},
              column);
  EndRow(out, column);
  WriteArtRow(out, nameInks,
              {{9, "   YYY     YY     YY  YY      "}, {46, "LL        LL        LLL    LL"}},
              column);
  EndRow(out, column);
  WriteArtRow(out, nameInks,
              {{9, "   YYY     YYYYYYYYY  YYYYYY  "}, {46, "LLLLLL    LLLLLL    LL LL  LL"}},
              column);
  EndRow(out, column);
  WriteArtRow(out, nameInks,
              {{9, "   bbb     bb     bb  bb      "}, {46, "cc        cc        cc  cc cc"}},
              column);
  EndRow(out, column);
  WriteArtRow(out, nameInks,
              {{9, "   bbb     bb     bb  bb      "}, {46, "kk        kk        kk    kkk"}},
              column);
  EndRow(out, column);
  WriteArtRow(out, nameInks,
              {{9, "   yyy     yy     yy  yyyyyyyy"}, {46, "nn        nnnnnnnn  nn     nn"}},
              column);
  EndRow(out, column);
}

// Blanks show only the background, so the caller sets that first; the shore and the water are
// painted this way too. Writing column 80 can leave the cursor in different places on different
// terminals, so whatever follows needs its own MoveCursor.
void SkyRow(OutputSink& out, int y) {
  MoveCursor(out, 1, y);
  WriteText(out, std::string(80, ' '));
}

}  // namespace

// Painted from back to front, since later text replaces what is under it. It leaves dark grey on
// black in force, so the caller has to set the colours for its own text.
void DrawTitleBanner(OutputSink& out) {
  ClearPlainScreen(out);

  // the sky
  SetBackground(out, colour::cyan);
  SetForeground(out, colour::cyan);
  for (int y = 1; y <= 5; ++y) SkyRow(out, y);
  SetBackground(out, colour::black);
  SetBackground(out, colour::cyan);
  SetForeground(out, colour::yellow);
  MoveCursor(out, 34, 2);
  WriteText(out, " T H E   F E N ");
  SetForeground(out, colour::white);
  // The 28 characters fill columns 27 to 54, with 26 blanks on either side.
  MoveCursor(out, 27, 4);
  WriteText(out, "Who can eat the most flies?!");

  // the shore, then the water
  SetBackground(out, colour::black);
  SetBackground(out, colour::green);
  SetForeground(out, colour::green);
  SkyRow(out, 6);
  SetBackground(out, colour::black);
  SetBackground(out, colour::blue);
  SetForeground(out, colour::blue);
  SkyRow(out, 7);
  SkyRow(out, 8);

  // the lily pads
  SetBackground(out, colour::green);
  SetForeground(out, colour::lightGreen);
  // Each pad is ten columns wide, 20 to 29 and 60 to 69. The frogs start two columns further in,
  // at 22 and 62, and must be drawn after the pads.
  for (int x : {20, 60}) {
    MoveCursor(out, x, 7);
    WriteText(out, "  ______  ");
    MoveCursor(out, x, 8);
    WriteText(out, " (______) ");
  }

  // the frogs, the dragonfly and the flies, each in a black cell
  SetBackground(out, colour::black);
  SetForeground(out, colour::white);
  MoveCursor(out, 22, 7);
  WriteText(out, "o.o");
  MoveCursor(out, 22, 8);
  WriteText(out, "<->");
  SetForeground(out, colour::magenta);
  MoveCursor(out, 62, 7);
  WriteText(out, "o.o");
  MoveCursor(out, 62, 8);
  WriteText(out, "<->");
  SetForeground(out, colour::lightMagenta);
  MoveCursor(out, 40, 6);
  WriteText(out, "X");
  SetForeground(out, colour::darkGrey);
  MoveCursor(out, 33, 5);
  WriteText(out, "x");
  MoveCursor(out, 48, 5);
  WriteText(out, "x");
}

// The rows follow from counting lines: two empty ones, the logo on 3 to 8, P R E S E N T S on 11,
// the name on 14 to 19 and the tag line on 20. One more line above would push all the rest down
// towards the prompt, which is fixed at row 23.
void ShowIntro(OutputSink& out, KeyLoop& keys, const DoorSession& session) {
  ClearPlainScreen(out);
  WriteLine(out, "");
  WriteLine(out, "");

  WriteLogo(out);

  WriteLine(out, "");
  WriteLine(out, "");
  SetForeground(out, colour::white);
  WriteLine(out, "                                P R E S E N T S");
  WriteLine(out, "");
  WriteLine(out, "");

  WriteGameName(out);

  SetForeground(out, colour::darkGrey);
  WriteLine(out, "            A Sedge Software door: leap, snap and out-eat the CPU frog!");
  WriteLine(out, "");

  SetBackground(out, colour::black);
  SetForeground(out, colour::lightGrey);
  EnterPrompt(out, 35, 23);
  // Set again after the prompt, so that light grey is the text colour when the wait begins.
  SetForeground(out, colour::lightGrey);
  WaitForEnter(out, keys, session);
}
