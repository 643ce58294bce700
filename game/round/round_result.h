// The round result screen: the yellow box naming the winner, both scores,
// the new-high-score line, and the ENTER prompt.
#pragma once

void ShowRoundResult();
