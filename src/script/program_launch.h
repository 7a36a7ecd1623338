#pragma once
// How shell and winexec start other programs; tests replace either starter.
//
// shell hands a document or URL to the desktop by starting "xdg-open" with it. Under the
// headless back end no opener is started: the target is only recorded in opened_documents and
// printed to stderr as "[shell] <target>", so that unattended runs never open anything on the
// desktop. winexec starts a native program of the game folder for real under both back ends.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ProgramLaunch {
  // Opens a document or URL (UTF-8: a host path or the script's text). Empty: the default above.
  std::function<void(const std::string& target)> open_document;
  // Starts a program (argv[0] a host path, arguments UTF-8); returns its process id or -1.
  // Empty: StartChildProcess without a PATH search.
  std::function<int32_t(const std::vector<std::string>& argv)> start_program;
  // The targets the headless default was asked to open, in order.
  std::vector<std::string> opened_documents;
};
