#pragma once
// The box runner of the program: shows each box as a Qt message box whose
// buttons the style gives, and answers the button's value.

#include "platform/base/Boxes.h"

// Default button bits of a box's style (other than the first button).
constexpr long WB_DEF_NO = 0x0400;
constexpr long WB_DEF_FIRST = 0x1000;

class QtBoxRunner : public BoxRunner
{
public:
    short Run(const BoxRequest& rxRequest) override;
    // Installs a new one as the box runner.
    static void Install();
};
