// The media compiled into the program: the build turns the files under assets/ into these tables,
// in file order (clips and cards by phoneme index, 01 first; each picture at its natural size
// first, then at twice that size from assets/2x/).
#pragma once

#include "platform/ports.h"

namespace fonika::embedded {

extern const Bytes clips[48];
extern const Bytes cards[48];
extern const Bytes doubledCards[48];
extern const Bytes chartPicture[2];
extern const Bytes logoPicture[2];
extern const Bytes authorPicture[2];

}  // namespace fonika::embedded
