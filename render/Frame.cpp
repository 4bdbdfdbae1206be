// The composed frame and the drawing primitives: sprites against the backdrop, shading, fades.
#include "app/Unit1.h"
