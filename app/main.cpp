#include "knowledge_bank/Startup.h"

int main(int argc, char** argv)
{
    return runStartup(argc, argv, creationList());
}
