#include "game/round/round_state.h"

std::array<FrogState, 3> frogs{};
std::array<BugState, 7> bugs{};
RoundState roundState{};
std::int32_t frameCount = 0;
std::int16_t shownSkyPhase = 0;
