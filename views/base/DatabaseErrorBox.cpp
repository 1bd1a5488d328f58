#include "views/base/DatabaseErrorBox.h"

#include "platform/base/Boxes.h"
#include "platform/util/TextSegment.h"

namespace
{
// The code of a database the program can no longer reach.
constexpr int cgConnectionLost = 2034;
} // namespace

bool DatabaseErrorBox::Show(int axCode)
{
    String alText;
    if (axCode == cgConnectionLost || axCode == -cgConnectionLost)
    {
        TextSegment alTexts("PoetError");
        alText = alTexts[0] + "\n" + alTexts[1];
    }
    else
        alText = "Database PtERROR : " + String(axCode);
    InfoBox(pmParent, alText).Execute();
    return true;
}
