#pragma once
// Asks for the name of a colour standard, with a list of instrument models
// above the input. The choice in the list is not read.

#include "platform/gui/ListBox.h"
#include "platform/util/ui/GenericBalloonTextListBox.h"
#include "platform/util/ui/TextInputDialog.h"

class InputColorStandardData : public TextInputDialog
{
public:
    explicit InputColorStandardData(Window* pxParent);
    ~InputColorStandardData() override;

    ListBox& GetModelList() { return amModels; }

private:
    GenericBalloonTextListBox<ListBox> amModels;
};
