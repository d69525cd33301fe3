#pragma once

#include "ui/menu.h"
