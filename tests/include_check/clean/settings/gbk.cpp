#include "settings/gbk.h"

constexpr unsigned short table[] = {
#include "gbk_table.inc"
};
