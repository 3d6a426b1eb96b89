#pragma once

// The window part of the program, built as a library of its own that main() loads only when the command
// line asks for a window: `nirb --check` then starts without loading the GUI libraries at all, whose
// loading alone took several times longer than checking a mod.

// The name the entry point is looked up by.
#define NIRB_WINDOW_ENTRY "nirbWindowMain"

extern "C" {
// Starts the program with its windows and runs it until it ends; returns the exit status.
int nirbWindowMain(int argc, char* argv[]);
}
