#pragma once
// Resource ids shared by the design data and the resource script (plain macros: windres reads
// this file too).
#define ZYL_IDI_MAIN 1          // window icon, 32 x 32, 32-bit with transparency
#define ZYL_IDR_PICTURE 101     // bitmap of the main window's picture box, 96 x 96, 32-bit premultiplied
#define ZYL_IDB_ABOUT_ICON 102  // about window's icon, 64 x 64, 24-bit
#define ZYL_IDR_MANIFEST 1
