// The stage machine: what a press does on each screen, the close box, the frame, the way to the title.
#include "app/Unit1.h"
