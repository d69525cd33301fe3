#include "app/lifecycle.h"
