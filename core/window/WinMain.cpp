// The program's entry point, as the class library provides it: the global application object exists
// by now, and AfxWinMain runs it.
#include "core/window/WinApp.h"

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
