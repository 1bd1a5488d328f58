/*
 * Hands a choice straight on to PopupMenu, adding no step.
 */
#include "platform/util/ui/TORVELMenu.h"

TORVELMenu::~TORVELMenu() = default;

void TORVELMenu::Select()
{
    PopupMenu::Select();
}
