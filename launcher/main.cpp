#include "Entry.h"

int main(int argc, char** argv) { return tevak2::launcher::launcherMain(argc, argv); }
