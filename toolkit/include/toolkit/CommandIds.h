#pragma once

#include <cstdint>

namespace vuna {

// The standard command ids of the window toolkit, under their customary values.
constexpr uint32_t ID_FILE_SAVE = 0xE103;
constexpr uint32_t ID_FILE_SAVE_AS = 0xE104;
constexpr uint32_t ID_FILE_PRINT = 0xE107;
constexpr uint32_t ID_EDIT_CLEAR = 0xE120;
constexpr uint32_t ID_EDIT_COPY = 0xE122;
constexpr uint32_t ID_EDIT_CUT = 0xE123;
constexpr uint32_t ID_EDIT_PASTE = 0xE125;
constexpr uint32_t ID_EDIT_UNDO = 0xE12B;
constexpr uint32_t ID_EDIT_REDO = 0xE12C;
constexpr uint32_t ID_APP_ABOUT = 0xE140;
constexpr uint32_t ID_APP_EXIT = 0xE141;
constexpr uint32_t ID_HELP = 0xE146;
// The buttons under the editable lists.
constexpr uint32_t ID_MOVE_UP = 33205;
constexpr uint32_t ID_MOVE_DOWN = 33206;
constexpr uint32_t ID_ADD = 33208;
constexpr uint32_t ID_DELETE = 33209;
constexpr uint32_t ID_COPY_ENTRY = 33212;

}  // namespace vuna
