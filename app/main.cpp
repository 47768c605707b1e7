// Placeholder entry point until the window lands.
#include <cstdio>

int main()
{
    std::puts("Twinflip: the window is not built yet.");
    return 0;
}
