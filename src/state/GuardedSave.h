#pragma once
// The form of every routine that writes or deletes save files: its body gets the files of `game`
// bound to the routine's log prefix and runs under Guarded with the same prefix. A failure while
// encoding is logged at once; a failure of the queued write itself is logged when the write
// queue delivers it on the frame loop. Either way the line is "<prefix><message>".

#include "state/ClsGameCom.h"
#include "state/Guard.h"

#include <string_view>

template <class Body> bool GuardedSave(const GameState& game, std::string_view prefix, Body&& body) {
    return Guarded(prefix, [&] { body(ClsGameCom::GameFilesLoggedAs(game, prefix)); });
}
