// The program's main, compiled again for the scenario tests: as LantorixMain, and with its frame
// creation going through a seam that a test can make fail.
#define main LantorixMain
#define WinCreateStdWindow ShellTestCreateStdWindow
#include "shell/main.cpp"
