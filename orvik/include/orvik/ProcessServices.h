#pragma once

#include <string>

#include "orvik/OrvikApi.h"

// Small services of the process, with C linkage like the other flat functions of the library.

// The value of an environment variable. Unset, empty and values of 1024 or more UTF-16 units all
// give an empty string, as does a null name.
ORVIK_C_API std::u16string getEnvVar(const char16_t* name);
// The full path of the program that started the process (not of this library); empty when it
// cannot be read.
ORVIK_C_API std::u16string getModuleFileName();
// Kept for callers that announce their unload; does nothing.
ORVIK_C_API void DLL_Process_Detach();
