#pragma once
// Moved to support/TimingTeste.h; kept for test files written before the move.

#include "support/TimingTeste.h"
