// Starting a game, the human's and the computer's moves, passes, the result and board unlocks.
#include "app/Unit1.h"
