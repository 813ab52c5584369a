/*
 * Program entry point; VelmMain does the work and supplies the exit code.
 */
#include "game/framework/core/VelmApp.h"

int main(int argc, char** argv) { return VelmMain(argc, argv); }
