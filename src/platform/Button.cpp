/*
 * Runs the handler for a tap or direct click while interactable.
 */
#include "platform/Button.h"

void Button::OnTap(Vec2 /*canvasPoint*/) { Click(); }

void Button::Click() {
    if (interactable && onClick) {
        onClick();
    }
}
