// Resource numbers shared by fonika.rc and the code.
#pragma once

#define FONIKA_IDI_PROGRAM 1
