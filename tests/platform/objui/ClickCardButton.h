#pragma once
// A card index's button of a flag. A card index without that button fails
// the test with its flag instead of crashing it: CardButton throws (for a test
// body), ClickCardButton asserts (also inside an event of a modal loop).

#include "platform/gui/Button.h"
#include "platform/objui/SelectObjects.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

inline std::string NoCardButtonText(const SelectObjects& rxIndex, long axFlag)
{
    std::ostringstream alText;
    alText << "the card index \"" << rxIndex.GetText().ToStdString() << "\" has no button of flag 0x" << std::hex
           << axFlag;
    return alText.str();
}

inline PushButton& CardButton(const SelectObjects& rxIndex, long axFlag)
{
    PushButton* plButton = rxIndex.GetButton(axFlag);
    if (!plButton)
        throw std::logic_error(NoCardButtonText(rxIndex, axFlag));
    return *plButton;
}

inline void ClickCardButton(const SelectObjects& rxIndex, long axFlag)
{
    PushButton* plButton = rxIndex.GetButton(axFlag);
    ASSERT_TRUE(plButton) << NoCardButtonText(rxIndex, axFlag);
    plButton->Click();
}
