#pragma once
// The keys a desktop keyboard plays with, beside taps (Escape stays the back key): the number
// keys 1 to 5 for the columns, Left and Right to choose a column and Enter to drop into it, and
// the undo key. Phones have none of them; the play screen reads them from the engine.

enum class Key { Number1, Number2, Number3, Number4, Number5, Left, Right, Enter, Undo };
