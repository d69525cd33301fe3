// The media compiled into the program: the build turns the files under assets/ into these tables,
// in file order (clips and cards by phoneme index, 01 first).
#pragma once

#include "platform/ports.h"

namespace fonika::embedded {

extern const Bytes clips[48];
extern const Bytes cards[48];
extern const Bytes chartPicture[1];
extern const Bytes logoPicture[1];
extern const Bytes authorPicture[1];

}  // namespace fonika::embedded
