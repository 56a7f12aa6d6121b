#include "core/common/Globais.h"

bool Cancelou = false;
bool VoltasAdicionaisAtivas = false;
