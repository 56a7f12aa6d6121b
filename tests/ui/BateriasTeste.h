#pragma once
// Moved: the rows to support/BateriasTeste.h, the windows' part to
// ui/BateriasJanelasTeste.h. Kept for test files written before the move.

#include "ui/BateriasJanelasTeste.h"
