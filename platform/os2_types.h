// The platform's types: integers of fixed widths, handles, message parameters, points, sizes and
// rectangles, with the names and layouts of the OS/2 1.x interfaces. Without TRUE and FALSE, which
// os2.h adds for the program: host/ includes these alone, beside GLib's headers that define their own.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Basic types
// ---------------------------------------------------------------------------------------------
typedef unsigned char UCHAR;
typedef unsigned char BYTE;
typedef char CHAR;
typedef unsigned short USHORT;
typedef short SHORT;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef USHORT BOOL;  // 16-bit, nonzero is success
typedef void VOID;
typedef void* PVOID;
typedef BYTE* PBYTE;
typedef CHAR* PCH;
typedef CHAR* PSZ;
typedef const CHAR* PCSZ;
typedef USHORT* PUSHORT;
typedef ULONG* PULONG;
typedef LONG* PLONG;

// Handles: 32-bit table indexes, 0 meaning none; checked on every call.
typedef ULONG LHANDLE;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HWND;
typedef LHANDLE HDC;
typedef LHANDLE HPS;
typedef LHANDLE HBITMAP;
typedef LHANDLE HPOINTER;
typedef USHORT HMODULE;
typedef USHORT HFILE;
typedef USHORT HDIR;
typedef USHORT SEL;

// Message parameters are pointer-sized: messages carry pointers on a 64-bit host.
typedef void* MPARAM;
typedef void* MRESULT;

#pragma pack(push, 1)
typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL;
typedef POINTL* PPOINTL;

typedef struct _SIZEL {
    LONG cx;
    LONG cy;
} SIZEL;
typedef SIZEL* PSIZEL;

// Inclusive-exclusive: (xLeft, yBottom) is inside, (xRight, yTop) is not.
typedef struct _RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
} RECTL;
typedef RECTL* PRECTL;
#pragma pack(pop)
