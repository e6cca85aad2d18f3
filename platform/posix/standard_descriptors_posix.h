// Standard input, output and error that the program was started without.
#pragma once

// Opens each of the descriptors 0, 1 and 2 that is closed on /dev/null, so
// that no descriptor the program opens later takes its number: a closed
// standard input then reads as an input at its end, a closed standard output
// as output nobody sees. Called before anything else opens a descriptor.
void OpenMissingStandardDescriptors();

// For the options, whose output must tell a closed standard output from one
// that takes what is written: opens each of the descriptors 0, 1 and 2 that
// is closed on /dev/null for reading only. It keeps its number from the
// files the program opens, and a write to it fails as one to a closed
// descriptor (EBADF).
void HoldClosedStandardDescriptors();
