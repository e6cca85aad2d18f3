// A header that no file includes: nothing compiles it.
// Refused: included by no other file of the tree
#pragma once
