#pragma once
// A scope guard for a busy flag: sets the flag when made, clears it when destroyed. Make one the
// first local of a Sequence that keeps input out while it runs (ClsPlay::IsPlayMoving): the flag
// is then cleared on every way out, a return, a failure, or the Sequence being ended while it
// waits (stopped, its object hidden or destroyed, a scene switch), whose frame and locals are
// destroyed by the scheduler.

class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;
    ~BusyFlag() { flag_ = false; }

private:
    bool& flag_;
};
