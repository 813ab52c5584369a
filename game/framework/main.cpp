/*
 * Hands the command line to VelmMain and returns its result.
 */
#include "game/framework/VelmApp.h"

int main(int argc, char** argv) { return VelmMain(argc, argv); }
