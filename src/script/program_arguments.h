#pragma once
// Splitting a command line of the original platform into the program name and its arguments.
#include <string>
#include <vector>

// The program name runs to the first blank or is enclosed in double quotes. Each argument runs
// to the next blank outside double quotes; a double quote toggles quoting; 2n backslashes before
// a double quote stand for n backslashes, 2n + 1 for n and a literal quote; other backslashes
// are kept. Text is Shift_JIS: a two-byte character is copied whole, its second byte never taken
// for a backslash. Returns nothing for a blank line.
std::vector<std::string> SplitCommandLine(const std::string& line);
