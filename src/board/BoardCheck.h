#pragma once
// Consistency checks of a settled board, for the simulator's --check and the tests: the board
// image agrees with the positions, every occupied position holds exactly one piece that points
// back to it, no idle piece stands on the board, and the rescue total is the sum of the counts.

#include <string>
#include <vector>

class ClsPlay;

class BoardCheck {
public:
    // One text per broken rule; empty when the board is consistent.
    static std::vector<std::string> Violations(const ClsPlay& play);
};
