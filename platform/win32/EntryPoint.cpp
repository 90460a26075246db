// The program's entry: hands over to the class library at once.
#include <windows.h>

// From platform/WinApp.h, which cannot share a file with <windows.h>.
int AfxWinMain();

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return AfxWinMain(); }
