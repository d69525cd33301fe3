#include "chart/card.h"

#include <algorithm>
  #  include <cstdio>  // indented, spaced, with a comment
