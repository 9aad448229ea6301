// Reading a new operator's password: from the terminal without echo, asked twice; from a pipe
// (scripts, tests) as one line, so nothing is ever given on the command line where `ps` and the
// shell's history would keep it.
#pragma once

#include <cstdio>
#include <string>

namespace voxserver::console {

// Reads the password from `in` (a terminal: echo off while typing, asked twice and compared;
// otherwise one line). Prompts and complaints go to `prompt`. False with `error` set when the two
// differ, the input ended, or the password is shorter than kMinPasswordBytes.
bool readNewPassword(int in, std::FILE* prompt, std::string& password, std::string& error);

}  // namespace voxserver::console
