#include "programentry.h"

int main(int argc, char *argv[])
{
    return orlenza::programEntry(argc, argv);
}
