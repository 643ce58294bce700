#include "game/shell/title_screens.h"

#include <array>
#include <string>

#include "door/terminal/output.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/shell/block_art.h"
#include "platform/colours.h"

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
  SetForeground(colour::white);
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
  ClearPlainScreen();

  // the sky
  SetBackground(colour::cyan);
  SetForeground(colour::cyan);
  for (int y = 1; y <= 5; ++y) SkyRow(y);
  SetBackground(colour::black);
  SetBackground(colour::cyan);
  SetForeground(colour::yellow);
  MoveCursor(34, 2);
  WriteText(" T H E   F E N ");
  SetForeground(colour::white);
  MoveCursor(27, 4);
  WriteText("Who can eat the most flies?!");

  // the shore, then the water
  SetBackground(colour::black);
  SetBackground(colour::green);
  SetForeground(colour::green);
  SkyRow(6);
  SetBackground(colour::black);
  SetBackground(colour::blue);
  SetForeground(colour::blue);
  SkyRow(7);
  SkyRow(8);

  // the lily pads
  SetBackground(colour::green);
  SetForeground(colour::lightGreen);
  for (int x : {20, 60}) {
    MoveCursor(x, 7);
    WriteText("  ______  ");
    MoveCursor(x, 8);
    WriteText(" (______) ");
  }

  // the frogs, the dragonfly and the flies, each in a black cell
  SetBackground(colour::black);
  SetForeground(colour::white);
  MoveCursor(22, 7);
  WriteText("o.o");
  MoveCursor(22, 8);
  WriteText("<->");
  SetForeground(colour::magenta);
  MoveCursor(62, 7);
  WriteText("o.o");
  MoveCursor(62, 8);
  WriteText("<->");
  SetForeground(colour::lightMagenta);
  MoveCursor(40, 6);
  WriteText("X");
  SetForeground(colour::darkGrey);
  MoveCursor(33, 5);
  WriteText("x");
  MoveCursor(48, 5);
  WriteText("x");
}

void ShowIntro() {
  ClearPlainScreen();
  WriteLine("");
  WriteLine("");

  WriteLogo();

  WriteLine("");
  WriteLine("");
  SetForeground(colour::white);
  WriteLine("                                P R E S E N T S");
  WriteLine("");
  WriteLine("");

  WriteGameName();

  SetForeground(colour::darkGrey);
  WriteLine("            A Sedge Software door: leap, snap and out-eat the CPU frog!");
  WriteLine("");

  SetBackground(colour::black);
  SetForeground(colour::lightGrey);
  EnterPrompt(35, 23);
  SetForeground(colour::lightGrey);
  WaitForEnter();
}
