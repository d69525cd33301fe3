#pragma once

#include <vector>

#include "platform/ports.h"
