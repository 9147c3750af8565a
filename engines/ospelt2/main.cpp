/*
 * Entry point: passes the arguments to runOspelt2 and returns its status.
 */
#include "engine.h"

int main(int argc, char **argv)
{
    return ospelt2::runOspelt2(argc, argv);
}
