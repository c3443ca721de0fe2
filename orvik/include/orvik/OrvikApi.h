#pragma once

// Symbols of liborvik are hidden unless marked. ORVIK_API marks exported classes and functions;
// ORVIK_C_API marks the flat functions that other deliverables bind by their plain C names.
#define ORVIK_API __attribute__((visibility("default")))
#ifdef __cplusplus
#define ORVIK_C_API extern "C" ORVIK_API
#else
#define ORVIK_C_API ORVIK_API
#endif
