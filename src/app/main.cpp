/*
 * Registers the modules first, then hands control to runVexa until exit.
 */
#include "Modules.h"
#include "VexaProf.h"

int main(int argc, char **argv)
{
    registerModules();
    return runVexa(argc, argv);
}
