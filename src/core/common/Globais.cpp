#include "core/common/Globais.h"

bool Cancelou = false;
