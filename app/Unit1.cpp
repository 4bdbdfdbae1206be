// The game window's life: creation with its pictures and first field values, destruction.
#include "app/Unit1.h"

namespace olv {

TForm1::TForm1(Platform& platform) : platform_(platform) { platform_.SetEventSink(this); }

TForm1::~TForm1() { platform_.SetEventSink(nullptr); }

void TForm1::ProcessMessages() { platform_.ProcessMessages(); }

} // namespace olv
