/*
 * Runs the application on the command line and returns its result as the exit status.
 */
#include "QV30DA.h"

int main(int argc, char** argv)
{
    return k900::CQV30DAApp().Run(argc, argv);
}
