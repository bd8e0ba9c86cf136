/*
 * Runs the start-up over the window list; its result is the exit code.
 */
#include "app/CreationList.h"

int main(int argc, char** argv)
{
    return runStartup(argc, argv, creationList());
}
