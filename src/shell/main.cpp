#include "shell/HalvornApp.h"

int main(int argc, char* argv[])
{
    return vesk::HalvornApp::run(argc, argv);
}
