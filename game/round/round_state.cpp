#include "game/round/round_state.h"

std::array<FrogState, 3> frogs{};
std::array<BugState, 7> bugs{};
RoundState roundState{};
