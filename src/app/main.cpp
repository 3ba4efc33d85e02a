// ZooDrop: parses the command line and runs the app (see GameApp).

#include "app/GameApp.h"

int main(int argc, char** argv) { return GameApp::Main(argc, argv); }
