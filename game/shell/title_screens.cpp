#include "game/shell/title_screens.h"

#include <array>
#include <string>

#include "door/record/door_session.h"
#include "door/terminal/output.h"
#include "game/round/enter_prompt.h"
#include "game/shell/block_art.h"

namespace {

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
    {'#', fullBlock, 9, 0},
    {'v', lowerHalf, 9, 0},
    {'^', upperHalf, 9, 0},
    {'%', darkShade, 9, 1},
    {'=', fullBlock, 1, 0},
    {'n', upperHalf, 1, 0},
    {'g', lightShade, 9, 7},
    {'r', rightHalf, 10, 0},
    {'l', leftHalf, 10, 0},
    {'o', degree, 10, 0},
    {'.', middleDot, 10, 0},
    {'w', mediumShade, 1, 0},
    {'x', lightShade, 9, 1},
    {'*', middleDot, 9, 0},
}};

// The game's name: THE in yellow over brown, FEN in light blue over cyan
// and blue, with a light grey sheen along its top.
constexpr std::array<ArtInk, 8> nameInks{{
    {'Y', fullBlock, 14, 0},
    {'b', mediumShade, 14, 6},
    {'y', upperHalf, 6, 0},
    {'g', lightShade, 9, 7},
    {'L', fullBlock, 9, 0},
    {'c', mediumShade, 9, 3},
    {'k', darkShade, 9, 1},
    {'n', upperHalf, 1, 0},
}};

void EndRow(int& column) {
  WriteLine("");
  column = 1;
}

void WriteLogo() {
  int column = 1;
  WriteArtRow(logoInks, {{17, "v#### ##### ####v v#### #####"}, {49, "o  .   gg"}}, column);
  EndRow(column);
  WriteArtRow(logoInks, {{17, "#     #     #   # #     #    "}, {51, ".   gggg"}}, column);
  EndRow(column);
  WriteArtRow(logoInks, {{17, "^%%%v %%%%  %   % %  %% %%%% "}, {50, "l  *  r"}}, column);
  EndRow(column);
  WriteArtRow(logoInks, {{17, "    = =     =   = =   = =    "}, {49, "rl  l rl"}}, column);
  EndRow(column);
  WriteArtRow(logoInks, {{17, "====n ===== ====n n===n ====="}, {48, "rrl rl rl r"}}, column);
  EndRow(column);
  WriteArtRow(logoInks, {{17, "wxwxwxwxwxwxwxwxwxwxwxwxwx"}}, column);
  SetForeground(15);
  WriteText(" S O F T W A R E");
  EndRow(column);
}

void WriteGameName() {
  int column = 1;
  WriteArtRow(nameInks,
              {{9, "YYYYYYYYY  YY     YY  YYYYYYYY"}, {46, "gggggggg  gggggggg  gg     gg"}},
              column);
  EndRow(column);
  WriteArtRow(nameInks,
              {{9, "   YYY     YY     YY  YY      "}, {46, "LL        LL        LLL    LL"}},
              column);
  EndRow(column);
  WriteArtRow(nameInks,
              {{9, "   YYY     YYYYYYYYY  YYYYYY  "}, {46, "LLLLLL    LLLLLL    LL LL  LL"}},
              column);
  EndRow(column);
  WriteArtRow(nameInks,
              {{9, "   bbb     bb     bb  bb      "}, {46, "cc        cc        cc  cc cc"}},
              column);
  EndRow(column);
  WriteArtRow(nameInks,
              {{9, "   bbb     bb     bb  bb      "}, {46, "kk        kk        kk    kkk"}},
              column);
  EndRow(column);
  WriteArtRow(nameInks,
              {{9, "   yyy     yy     yy  yyyyyyyy"}, {46, "nn        nnnnnnnn  nn     nn"}},
              column);
  EndRow(column);
}

void SkyRow(int y) {
  MoveCursor(1, y);
  WriteText(std::string(80, ' '));
}

}  // namespace

void DrawTitleBanner() {
  SetBackground(0);
  SetForeground(7);
  ClearScreen();

  // the sky
  SetBackground(3);
  SetForeground(3);
  for (int y = 1; y <= 5; ++y) SkyRow(y);
  SetBackground(0);
  SetBackground(3);
  SetForeground(14);
  MoveCursor(34, 2);
  WriteText(" T H E   F E N ");
  SetForeground(15);
  MoveCursor(27, 4);
  WriteText("Who can eat the most flies?!");

  // the shore, then the water
  SetBackground(0);
  SetBackground(2);
  SetForeground(2);
  SkyRow(6);
  SetBackground(0);
  SetBackground(1);
  SetForeground(1);
  SkyRow(7);
  SkyRow(8);

  // the lily pads
  SetBackground(2);
  SetForeground(10);
  for (int x : {20, 60}) {
    MoveCursor(x, 7);
    WriteText("  ______  ");
    MoveCursor(x, 8);
    WriteText(" (______) ");
  }

  // the frogs, the dragonfly and the flies, each in a black cell
  SetBackground(0);
  SetForeground(15);
  MoveCursor(22, 7);
  WriteText("o.o");
  MoveCursor(22, 8);
  WriteText("<->");
  SetForeground(5);
  MoveCursor(62, 7);
  WriteText("o.o");
  MoveCursor(62, 8);
  WriteText("<->");
  SetForeground(13);
  MoveCursor(40, 6);
  WriteText("X");
  SetForeground(8);
  MoveCursor(33, 5);
  WriteText("x");
  MoveCursor(48, 5);
  WriteText("x");
}

void ShowIntro() {
  doorSession.programName = "The Fen v1.0";
  SetBackground(0);
  SetForeground(7);
  ClearScreen();
  WriteLine("");
  WriteLine("");

  WriteLogo();

  WriteLine("");
  WriteLine("");
  SetForeground(15);
  WriteLine("                                P R E S E N T S");
  WriteLine("");
  WriteLine("");

  WriteGameName();

  SetForeground(8);
  WriteLine("            A Sedge Software door: leap, snap and out-eat the CPU frog!");
  WriteLine("");

  SetBackground(0);
  SetForeground(7);
  EnterPrompt(35, 23);
  SetForeground(7);
  WaitForEnter();
}
