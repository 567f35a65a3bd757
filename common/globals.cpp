/*
 * Defines the storage for the shared globals, which all start zeroed.
 */
#include "common/lantorix.h"

CHAR szFileName[80];
HAB hab;
HPS hpsMemory;
HBITMAP hbmCurrent;
