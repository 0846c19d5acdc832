#include "VexaProf.h"

int main(int argc, char **argv)
{
    return runVexa(argc, argv);
}
