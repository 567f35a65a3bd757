// Prints its arguments one per line, as main receives them after the start-up.
#include <stdio.h>

int main(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i) printf("%s\n", argv[i]);
    return 0;
}
