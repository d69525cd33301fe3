#pragma once

#include "chart/card.h"
#include "settings/gbk.h"
